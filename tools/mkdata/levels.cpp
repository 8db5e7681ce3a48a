// SPDX-License-Identifier: GPL-3.0-or-later
#include "levels.h"

#include "block.h"
#include "catalog.h"
#include "level.h"
#include "levelcheck.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <sstream>
#include <vector>

namespace
{

// Compiles the text sources of levels and missions into the game's data files, in two phases.
// First everything is parsed and checked: ParseLevel turns a map into a grid of sprite pairs,
// ValidateLevel runs the shared level checks on it, and ParseMission collects what a mission
// names. Faults go to one shared CErrors, so a single run shows many of them. Only if its count is
// still zero does CompileLevels write: levels through level_save inside a CDataDirScope, then
// missions and the mission list as plain text.
struct SPair
{
    int m_nSet;
    int m_nIndex;
};

// Also serves for the border, which uses only the foreground. The line is kept for later messages,
// such as the one about a character defined twice.
struct SLegendEntry
{
    SPair m_Fore;
    SPair m_Back;
    int m_nLine;
};

// A level source after parsing: the grid it compiles to and, per cell, the source line to blame.
struct SLevelSource
{
    std::string m_sPath;
    std::string m_sTitle;
    std::string m_sBackground;
    // Stays 0 until the 'map' line is met; faults that belong to no cell are reported here.
    int m_nMapLine;
    // Filled only once the source has parsed without a fault up to the grid stage, so it must not
    // be read after ParseLevel returned false.
    std::vector<unsigned char> m_aGrid;
    // One entry per cell of the full level, row by row; cells outside the drawn map carry the line
    // of 'border'.
    std::vector<int> m_anCellLine;
};

// A name and the line that gave it; missions use it for sheets as well as for levels.
struct SMissionLevel
{
    std::string m_sName;
    int m_nLine;
};

struct SMissionSource
{
    std::string m_sPath;
    std::string m_sTitle;
    std::vector<std::string> m_asText;
    std::vector<SMissionLevel> m_aLevels;
    std::vector<SMissionLevel> m_aSheets; // "sprites NAME...": the sheets replacing the bases
};

// Prints each fault at once and counts it. The count runs over all sources, so a parser remembers
// the value at its start and compares against that to learn whether its own file was good.
class CErrors
{
public:
    CErrors() : m_nCount(0) {}
    void Report(const std::string& path, int line, const std::string& message)
    {
        fprintf(stderr, "%s:%d: %s\n", path.c_str(), line, message.c_str());
        m_nCount++;
    }
    int Count() const { return m_nCount; }

private:
    int m_nCount;
};

std::string Trim(const std::string& s)
{
    size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos)
        return "";
    size_t e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

// Splits a line into blank-separated words; a word starting with ';' ends the line as a comment.
std::vector<std::string> Words(const std::string& line)
{
    std::vector<std::string> words;
    std::istringstream in(line);
    std::string w;
    while (in >> w)
    {
        // Only a word that begins with ';' starts a comment, so "a;b" stays a word.
        if (w[0] == ';')
            break;
        words.push_back(w);
    }
    return words;
}

// The text after the first word, without a trailing comment or blanks.
std::string Rest(const std::string& line)
{
    std::string s = Trim(line);
    size_t sp = s.find_first_of(" \t");
    if (sp == std::string::npos)
        return "";
    // The blank before the text is kept until the comment is cut, so that "title ; note" is left
    // as " ; note", matches at 0 and gives an empty text.
    s = s.substr(sp);
    size_t c = s.find(" ;");
    if (c != std::string::npos)
        s = s.substr(0, c);
    return Trim(s);
}

// Drops carriage returns, so files with either line ending read alike. The vector's size doubles
// as the number of the last line: a last line without a newline is kept, and a final newline adds
// no empty one.
bool ReadLines(const std::string& path, std::vector<std::string>& lines)
{
    FILE* f = fopen(path.c_str(), "r");
    if (!f)
        return false;
    std::string line;
    // An int, because EOF must stay distinct from each byte value.
    int c;
    while ((c = fgetc(f)) != EOF)
    {
        if (c == '\n')
        {
            lines.push_back(line);
            line.clear();
        }
        else if (c != '\r')
            line += (char)c;
    }
    if (!line.empty())
        lines.push_back(line);
    fclose(f);
    return true;
}

// Names of the "*.txt" files in dir, without the extension, sorted.
std::vector<std::string> SourceNames(const std::string& dir)
{
    std::vector<std::string> names;
    DIR* d = opendir(dir.c_str());
    // A folder that cannot be opened counts as one without sources; a mission or list entry that
    // names something from it is reported later.
    if (!d)
        return names;
    while (dirent* e = readdir(d))
    {
        std::string n = e->d_name;
        // The size test leaves out a file called just ".txt", whose name would be empty.
        if (n.size() > 4 && n.compare(n.size() - 4, 4, ".txt") == 0)
            names.push_back(n.substr(0, n.size() - 4));
    }
    closedir(d);
    // readdir gives no fixed order; sorting keeps the messages in the same order from run to run.
    std::sort(names.begin(), names.end());
    return names;
}

bool IsCommentOrBlank(const std::string& line)
{
    std::string t = Trim(line);
    return t.empty() || t[0] == ';';
}

// Field texts end up between commas in the mission file, which has no quoting.
bool FitsMissionField(const std::string& s)
{
    return s.find(',') == std::string::npos;
}

// "-" is the empty pair; anything else is looked up in the catalogue.
bool ResolveSprite(const CSpriteCatalog& catalog, const std::string& name, SPair& pair,
                   std::string& problem)
{
    // Set 0, index 0 serves as the empty pair; ValidateFixedSprites insists that this sprite has
    // no art, type or flags.
    if (name == "-")
    {
        pair.m_nSet = 0;
        pair.m_nIndex = 0;
        return true;
    }
    int set = -1, index = -1;
    if (!catalog.Find(name, set, index))
    {
        // A raw pair whose set is missing is worth a sharper message than an unknown name.
        int s, i;
        char tail;
        // The %c catches trailing text: "9:17" converts two values and counts as a raw pair, while
        // "9:17x" converts three and gets the general message.
        if (sscanf(name.c_str(), "%d:%d%c", &s, &i, &tail) == 2 && !catalog.HasSet(s))
            problem = "sprite '" + name + "' names undefined sprite set " + std::to_string(s);
        else
            problem = "unknown sprite '" + name + "'";
        return false;
    }
    if (!catalog.HasSet(set))
    {
        problem = "sprite '" + name + "' names undefined sprite set " + std::to_string(set);
        return false;
    }
    // SetPair stores the index in one byte without looking, so the range has to be settled here.
    // The pair is written only after the last test and stays as it was on failure.
    if (index < 0 || index >= 128)
    {
        problem = "sprite '" + name + "' has index " + std::to_string(index) + " outside 0..127";
        return false;
    }
    pair.m_nSet = set;
    pair.m_nIndex = index;
    return true;
}

// Tries the name as given, then with the folder, then with folder and extension, and hands back
// the form the catalogue knows: "back_stars" becomes "data/back_stars.tga". That full path is what
// the mission file later receives.
bool ResolveBackground(const CSpriteCatalog& catalog, const std::string& name, std::string& path)
{
    const std::string candidates[] = {name, "data/" + name, "data/" + name + ".tga"};
    for (const std::string& c : candidates)
        if (catalog.HasBackground(c))
        {
            path = c;
            return true;
        }
    return false;
}

// nPair is 0 for the foreground and 1 for the background, each two bytes: set, then index. Cells
// lie row by row, so with 128 columns cell (3, 2) is number 2 * 128 + 3 = 259. Nothing is
// range-checked; callers keep x and y inside the level.
void SetPair(std::vector<unsigned char>& grid, int x, int y, int nPair, const SPair& p)
{
    unsigned char* b = &grid[(y * LEVEL_WIDTH + x) * LEVEL_BLOCK_BYTES + nPair * 2];
    b[0] = (unsigned char)p.m_nSet;
    b[1] = (unsigned char)p.m_nIndex;
}

// Reads the source through the states header, legend, map and done, which only move forward. It
// carries on after most faults to report more of them, and returns true only if this file added
// none. The grid is built last, once the shape of the map is known to be good.
bool ParseLevel(const std::string& path, const CSpriteCatalog& catalog, CErrors& errors,
                SLevelSource& level)
{
    std::vector<std::string> lines;
    if (!ReadLines(path, lines))
    {
        errors.Report(path, 0, "cannot read the level source");
        return false;
    }
    level.m_sPath = path;
    level.m_nMapLine = 0;
    // Faults of earlier files are already in the count, so only the difference speaks for this
    // one.
    int nStart = errors.Count();

    enum
    {
        HEADER,
        LEGEND,
        MAP,
        DONE
    } state = HEADER;
    std::map<char, SLegendEntry> legend;
    SLegendEntry border = {{0, 0}, {0, 0}, 0};
    bool bBorder = false;
    int nBackgroundLine = 0;
    std::vector<std::string> rows;
    std::vector<int> rowLines;

    for (size_t i = 0; i < lines.size(); i++)
    {
        const std::string& line = lines[i];
        int n = (int)i + 1;
        // Map rows are handled before the comment test and kept untrimmed: blanks count as cells,
        // and ';' starts no comment. A line holding only "end" closes the map, so it cannot serve
        // as a row.
        if (state == MAP)
        {
            std::string t = Trim(line);
            if (t == "end")
            {
                state = DONE;
                continue;
            }
            rows.push_back(line);
            rowLines.push_back(n);
            continue;
        }
        // Skipping these lines first matters because w[0] is read below without a size check.
        if (IsCommentOrBlank(line))
            continue;
        std::vector<std::string> w = Words(line);
        if (state == DONE)
        {
            errors.Report(path, n, "text after the map's 'end'");
            continue;
        }
        if (state == HEADER)
        {
            if (w[0] == "title")
            {
                level.m_sTitle = Rest(line);
                if (!FitsMissionField(level.m_sTitle))
                    errors.Report(path, n, "a level title cannot hold a comma");
            }
            else if (w[0] == "background" && w.size() == 2)
            {
                // Noted even if the name turns out unknown, so the check after the loop does not
                // also complain that there is no background. bBorder works the same way.
                nBackgroundLine = n;
                if (!ResolveBackground(catalog, w[1], level.m_sBackground))
                    errors.Report(path, n, "unknown background picture '" + w[1] + "'");
            }
            else if (w[0] == "border" && w.size() == 2)
            {
                std::string problem;
                if (!ResolveSprite(catalog, w[1], border.m_Fore, problem))
                    errors.Report(path, n, problem);
                border.m_nLine = n;
                bBorder = true;
            }
            else if (w[0] == "legend" && w.size() == 1)
                state = LEGEND;
            else
                errors.Report(path, n,
                              "expected 'title', 'background NAME', 'border SPRITE' or 'legend'");
            continue;
        }
        // Legend: "C FOREGROUND [BACKGROUND]", or "map" to end it.
        if (w.size() == 1 && w[0] == "map")
        {
            state = MAP;
            level.m_nMapLine = n;
            continue;
        }
        // The character must be a single byte, because the map is read one byte per cell.
        if (w[0].size() != 1 || w.size() < 2 || w.size() > 3)
        {
            errors.Report(path, n, "expected a legend line 'C FOREGROUND [BACKGROUND]' or 'map'");
            continue;
        }
        char c = w[0][0];
        if (legend.count(c))
        {
            errors.Report(path, n,
                          std::string("character '") + c + "' already defined on line " +
                              std::to_string(legend[c].m_nLine));
            continue;
        }
        // A background left out stays {0, 0}, the same as writing "-".
        SLegendEntry e = {{0, 0}, {0, 0}, n};
        std::string problem;
        bool ok = ResolveSprite(catalog, w[1], e.m_Fore, problem);
        if (ok && w.size() == 3)
            ok = ResolveSprite(catalog, w[2], e.m_Back, problem);
        if (!ok)
            errors.Report(path, n, problem);
        // Stored even when a sprite was not found, so that a second definition of the character is
        // still reported as a duplicate.
        legend[c] = e;
    }

    if (level.m_sBackground.empty() && nBackgroundLine == 0)
        errors.Report(path, 1, "no 'background' picture");
    if (!bBorder)
        errors.Report(path, 1, "no 'border' sprite for the cells outside the map");
    // Without a map there are no rows to look at, so the checks below cannot run.
    if (state == HEADER || state == LEGEND)
    {
        errors.Report(path, (int)lines.size(), "no 'map'");
        return false;
    }
    if (state == MAP)
        errors.Report(path, (int)lines.size(), "the map has no 'end'");
    // Has to return here, since rows[0] is read next.
    if (rows.empty())
    {
        errors.Report(path, level.m_nMapLine, "the map is empty");
        return false;
    }
    // Index 100 is the 101st row, the first one too many; the size test guarantees that it exists.
    if ((int)rows.size() > LEVEL_HEIGHT)
        errors.Report(path, rowLines[LEVEL_HEIGHT], "the map is taller than 100 rows");
    size_t width = rows[0].size();
    if (width > (size_t)LEVEL_WIDTH)
        errors.Report(path, rowLines[0], "the map is wider than 128 cells");
    for (size_t r = 1; r < rows.size(); r++)
        if (rows[r].size() != width)
            errors.Report(path, rowLines[r],
                          "row is " + std::to_string(rows[r].size()) +
                              " cells wide, the map's first row " + std::to_string(width));
    // From here on every row is equally long and the map fits the level, which keeps the writes
    // into the grid below in bounds.
    if (errors.Count() != nStart)
        return false;

    // Zero bytes are the empty pair, so the cells around the map get the border in front and
    // nothing behind. The map is then laid over this from the top left corner.
    level.m_aGrid.assign(LEVEL_SIZE, 0);
    level.m_anCellLine.assign(LEVEL_WIDTH * LEVEL_HEIGHT, border.m_nLine);
    for (int y = 0; y < LEVEL_HEIGHT; y++)
        for (int x = 0; x < LEVEL_WIDTH; x++)
            SetPair(level.m_aGrid, x, y, 0, border.m_Fore);
    for (size_t r = 0; r < rows.size(); r++)
        for (size_t x = 0; x < width; x++)
        {
            char c = rows[r][x];
            auto it = legend.find(c);
            // Looked up with find rather than legend[c], which would add an entry for the unknown
            // character. Columns in the message count from 0.
            if (it == legend.end())
            {
                errors.Report(path, rowLines[r],
                              std::string("character '") + c + "' in column " + std::to_string(x) +
                                  " is not in the legend");
                continue;
            }
            SetPair(level.m_aGrid, (int)x, (int)r, 0, it->second.m_Fore);
            SetPair(level.m_aGrid, (int)x, (int)r, 1, it->second.m_Back);
            level.m_anCellLine[r * LEVEL_WIDTH + x] = rowLines[r];
        }
    return errors.Count() == nStart;
}

// The catalogue as the shared level checks look sprites up.
class CCatalogSprites : public CSpriteLookup
{
public:
    // Keeps a reference only, so the catalogue must outlive this object.
    explicit CCatalogSprites(const CSpriteCatalog& catalog) : m_Catalog(catalog) {}
    bool HasSet(int nSet) const override { return m_Catalog.HasSet(nSet); }
    int Type(int nSet, int nIndex) const override { return m_Catalog.Type(nSet, nIndex); }
    int Extra(int nSet, int nIndex, int k) const override
    {
        return m_Catalog.Extra(nSet, nIndex, k);
    }
    int Flags(int nSet, int nIndex) const override { return m_Catalog.Flags(nSet, nIndex); }

private:
    const CSpriteCatalog& m_Catalog;
};

// Expects a level that ParseLevel accepted, since grid and cell lines are filled only then. A
// fault at cell (3, 2) is reported on the line stored at 259; one with a negative coordinate goes
// to the 'map' line.
void ValidateLevel(const CSpriteCatalog& catalog, const SLevelSource& level, CErrors& errors)
{
    CCatalogSprites sprites(catalog);
    for (const SLevelFault& f : LevelCheck(level.m_aGrid.data(), sprites))
    {
        bool bCell = f.m_nX >= 0 && f.m_nY >= 0;
        int line = bCell ? level.m_anCellLine[f.m_nY * LEVEL_WIDTH + f.m_nX] : level.m_nMapLine;
        std::string first;
        // The first start's position is read only for this kind of fault, and turned into a source
        // line for the message.
        if (f.m_eKind == LEVEL_FAULT_SECOND_START)
            first = "on line " +
                    std::to_string(level.m_anCellLine[f.m_nFirstY * LEVEL_WIDTH + f.m_nFirstX]);
        errors.Report(level.m_sPath, line, LevelFaultText(f, first));
    }
}

// Collects names without looking them up: whether the levels and sheets exist is checked by
// CompileLevels, which knows the level sources and the catalogue. Levels keep the order of their
// lines, which is the order written out.
bool ParseMission(const std::string& path, CErrors& errors, SMissionSource& m)
{
    std::vector<std::string> lines;
    if (!ReadLines(path, lines))
    {
        errors.Report(path, 0, "cannot read the mission source");
        return false;
    }
    m.m_sPath = path;
    int nStart = errors.Count();
    for (size_t i = 0; i < lines.size(); i++)
    {
        int n = (int)i + 1;
        if (IsCommentOrBlank(lines[i]))
            continue;
        std::vector<std::string> w = Words(lines[i]);
        if (w[0] == "title")
        {
            m.m_sTitle = Rest(lines[i]);
            if (m.m_sTitle.empty())
                errors.Report(path, n, "the title is empty");
        }
        else if (w[0] == "text")
        {
            std::string t = Rest(lines[i]);
            // A line of just "~" would end the description early.
            if (t == "~")
                errors.Report(path, n, "a text line cannot be a lone '~'");
            m.m_asText.push_back(t);
        }
        else if (w[0] == "level" && w.size() == 2)
            m.m_aLevels.push_back({w[1], n});
        else if (w[0] == "sprites" && w.size() >= 2)
            for (size_t k = 1; k < w.size(); k++)
                m.m_aSheets.push_back({w[k], n});
        else
            errors.Report(path, n,
                          "expected 'title TEXT', 'text TEXT', 'sprites SET...' or 'level NAME'");
    }
    if (m.m_sTitle.empty())
        errors.Report(path, 1, "the mission has no title");
    if (m.m_aLevels.empty())
        errors.Report(path, (int)lines.size(), "the mission has no levels");
    return errors.Count() == nStart;
}

// level_save writes below "data/" of the working directory, so the compiler works from a scratch
// folder in which "data" leads to the real output folder.
class CDataDirScope
{
public:
    CDataDirScope(const std::string& dataDir) : m_bOk(false)
    {
        char szOld[PATH_MAX];
        char szTarget[PATH_MAX];
        // An array and not a pointer to a literal, because mkdtemp writes the chosen name into it.
        char szTemplate[] = "/tmp/mkdata-levels-XXXXXX";
        // The scratch folder is made last, so if one of the three fails there is nothing to clean
        // up, and the still empty strings tell the destructor so. realpath is needed because a
        // relative link target would be resolved from the scratch folder.
        if (!getcwd(szOld, sizeof szOld) || !realpath(dataDir.c_str(), szTarget) ||
            !mkdtemp(szTemplate))
            return;
        m_sOld = szOld;
        m_sScratch = szTemplate;
        m_sLink = m_sScratch + "/data";
        m_bOk = symlink(szTarget, m_sLink.c_str()) == 0 && chdir(m_sScratch.c_str()) == 0;
    }
    ~CDataDirScope()
    {
        // The order counts: first leave the scratch folder, then remove the link, then the folder,
        // as rmdir takes only an empty one. unlink removes the link itself and leaves the output
        // folder alone.
        if (!m_sOld.empty() && chdir(m_sOld.c_str()) != 0)
            fprintf(stderr, "mkdata: cannot return to %s\n", m_sOld.c_str());
        if (!m_sLink.empty())
            unlink(m_sLink.c_str());
        if (!m_sScratch.empty())
            rmdir(m_sScratch.c_str());
    }
    bool Ok() const { return m_bOk; }

private:
    bool m_bOk;
    std::string m_sOld, m_sScratch, m_sLink;
};

// level_save works on a slot of the global apLevels, so a copy of the grid is appended there for
// the time of the call; with 2 levels loaded it becomes slot 2. The slot goes to level_delete
// whether or not saving worked. Needs a live CDataDirScope, because the file name is relative to
// the data folder.
bool WriteLevelFile(const SLevelSource& level, const std::string& fileName)
{
    unsigned char* pGrid = new unsigned char[LEVEL_SIZE];
    memcpy(pGrid, level.m_aGrid.data(), LEVEL_SIZE);
    int slot = (int)apLevels.size();
    apLevels.push_back(pGrid);
    g_bLevelSaveQuiet = true;
    int r = level_save(slot, fileName.c_str());
    g_bLevelSaveQuiet = false;
    level_delete(slot);
    return r == 0;
}

bool WriteText(const std::string& path, const std::string& text)
{
    FILE* f = fopen(path.c_str(), "w");
    if (!f)
        return false;
    bool ok = fwrite(text.data(), 1, text.size(), f) == text.size();
    // fclose stands first so that the file is closed even after a short write; its own failure
    // counts too, as buffered data may be written only then.
    return fclose(f) == 0 && ok;
}

// Relative to the data folder. The same text names the file to write and the entry in the mission
// file, so the two agree: "cave" gives "levels/cave.lvl".
std::string LevelFileName(const std::string& name)
{
    return "levels/" + name + ".lvl";
}
std::string MissionFileName(const std::string& name)
{
    return "missions/" + name + ".txt";
}

} // namespace

int CompileLevels(const std::string& assetsDir, const std::string& dataDir,
                  const CSpriteCatalog& catalog)
{
    CErrors errors;

    std::map<std::string, SLevelSource> levels;
    std::set<std::string> levelSources;
    for (const std::string& name : SourceNames(assetsDir + "/levels"))
    {
        // Recorded before parsing, so a mission that uses a faulty level is not also told that the
        // level has no source. missionSources does the same for the mission list.
        levelSources.insert(name);
        SLevelSource level;
        if (ParseLevel(assetsDir + "/levels/" + name + ".txt", catalog, errors, level))
        {
            ValidateLevel(catalog, level, errors);
            levels[name] = level;
        }
    }

    std::map<std::string, SMissionSource> missions;
    std::set<std::string> missionSources;
    for (const std::string& name : SourceNames(assetsDir + "/missions"))
    {
        missionSources.insert(name);
        SMissionSource m;
        if (ParseMission(assetsDir + "/missions/" + name + ".txt", errors, m))
        {
            for (const SMissionLevel& l : m.m_aLevels)
                if (!levelSources.count(l.m_sName))
                    errors.Report(m.m_sPath, l.m_nLine,
                                  "no level source '" + l.m_sName + "' in levels/");
            // A set and its variants share one number, so this finds a mission that picks two
            // sheets for the same set, whatever their names.
            std::set<int> numbers;
            for (const SMissionLevel& sheet : m.m_aSheets)
            {
                int n = catalog.SheetSet(sheet.m_sName);
                if (n < 0)
                    errors.Report(m.m_sPath, sheet.m_nLine,
                                  "no sprite set or variant '" + sheet.m_sName + "'");
                else if (!numbers.insert(n).second)
                    errors.Report(m.m_sPath, sheet.m_nLine,
                                  "two sheets for sprite set " + std::to_string(n));
            }
            missions[name] = m;
        }
    }

    std::string listPath = assetsDir + "/missions.txt";
    std::vector<std::string> listLines;
    std::vector<std::string> order;
    if (!ReadLines(listPath, listLines))
        errors.Report(listPath, 0, "cannot read the mission list");
    for (size_t i = 0; i < listLines.size(); i++)
    {
        if (IsCommentOrBlank(listLines[i]))
            continue;
        std::vector<std::string> w = Words(listLines[i]);
        int n = (int)i + 1;
        if (w.size() != 1)
            errors.Report(listPath, n, "expected one mission name");
        else if (!missionSources.count(w[0]))
            errors.Report(listPath, n, "no mission source '" + w[0] + "' in missions/");
        else if (std::find(order.begin(), order.end(), w[0]) != order.end())
            errors.Report(listPath, n, "mission '" + w[0] + "' is listed twice");
        else
            order.push_back(w[0]);
    }
    // An unreadable list has no lines and was reported above, so it is not reported again here.
    if (order.empty() && listLines.size() > 0)
        errors.Report(listPath, (int)listLines.size(), "the list names no mission");
    // Nothing is written until all sources are free of faults. The code below relies on this: each
    // level a mission names is then present in the map of levels.
    if (errors.Count() != 0)
        return 1;

    // The folders must exist before CDataDirScope resolves the path. Results are ignored, as the
    // folders may be there already; a real failure shows when files are written.
    mkdir(dataDir.c_str(), 0755);
    mkdir((dataDir + "/levels").c_str(), 0755);
    mkdir((dataDir + "/missions").c_str(), 0755);
    {
        // The block ends the scope before the mission files are written, because a relative
        // dataDir is only right from the original working directory.
        CDataDirScope scope(dataDir);
        if (!scope.Ok())
        {
            errors.Report(dataDir, 0, "cannot write into the data folder");
            return 1;
        }
        for (const auto& it : levels)
            if (!WriteLevelFile(it.second, LevelFileName(it.first)))
                errors.Report(it.second.m_sPath, 0, "cannot write data/" + LevelFileName(it.first));
    }

    for (const auto& it : missions)
    {
        const SMissionSource& m = it.second;
        std::string sets;
        // Every defined set gets a line, with the mission's own sheet in place of the base if it
        // chose one: "sprites ice" turns "0,tiles.tga,tiles.dat" into "0,ice.tga,ice.dat".
        for (int n : catalog.SetNumbers())
        {
            std::string sheet = catalog.SetName(n);
            for (const SMissionLevel& chosen : m.m_aSheets)
                if (catalog.SheetSet(chosen.m_sName) == n)
                    sheet = chosen.m_sName;
            sets += std::to_string(n) + "," + sheet + ".tga," + sheet + ".dat\n";
        }
        // The file holds the title, the description, the level lines and the set lines, with a "~"
        // line closing each of the last three parts.
        std::string text = m.m_sTitle + "\n";
        for (const std::string& t : m.m_asText)
            text += t + "\n";
        text += "~\n";
        for (const SMissionLevel& l : m.m_aLevels)
        {
            const SLevelSource& level = levels[l.m_sName];
            text +=
                LevelFileName(l.m_sName) + "," + level.m_sBackground + "," + level.m_sTitle + "\n";
        }
        text += "~\n" + sets + "~\n";
        if (!WriteText(dataDir + "/" + MissionFileName(it.first), text))
            errors.Report(m.m_sPath, 0, "cannot write data/" + MissionFileName(it.first));
    }

    // Follows the order of the source list. A mission left out of that list still has its file
    // written above but gets no entry here.
    std::string list;
    for (const std::string& name : order)
        list += MissionFileName(name) + "\n";
    if (!WriteText(dataDir + "/missions.txt", list))
        errors.Report(listPath, 0, "cannot write data/missions.txt");
    // Failed writes were only counted, so the remaining files were still tried; they decide the
    // result here.
    return errors.Count() == 0 ? 0 : 1;
}
