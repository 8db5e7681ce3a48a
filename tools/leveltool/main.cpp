// SPDX-License-Identifier: GPL-3.0-or-later
// leveltool: the designer's look at the shipped levels, on the data the game finds (data/ of the
// current folder, or $ZAPNOR_DATA_DIR).
//
//   leveltool [--preview OUTDIR] [--only NAME] [--variety] DEMO_DIR
//
// Prints a line per level of every mission: the open cells the hero can reach, the screens its
// demo's route visits, the demo's length and its longest stretch between checkpoints (the level's
// start and end count as ones), and its things by kind. With --preview it also
// writes OUTDIR/MISSION-NN-LEVEL.png, each level drawn whole as the game shows it when entered,
// and OUTDIR/MISSION.png, an overview sheet of the mission's levels. --only keeps the levels
// whose file name contains NAME. --variety prints instead how each level's shape differs from the
// others (see variety.h): solid share, dead screens, slabs, copied runs of things, and the levels'
// screen silhouettes side by side under each mission; with --preview, OUTDIR/MISSION-shapes.png
// shows the levels a pixel a cell in a row. What the game itself prints while it loads is dropped.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "demo.h"
#include "graph.h"
#include "mission.h"
#include "paths.h"
#include "survey.h"

// Turns frame counts into seconds for the report: 450 frames print as 25.0 s.
static const int FRAMES_PER_SECOND = 18;
static const int SHEET_SHRINK = 4; // the overview sheet shows a cell as 4 x 4 pixels
static const int SHEET_COLUMNS = 3;
static const int SHEET_GAP = 8;
// Leaves 4 pixels between the 8-pixel text and the picture below it.
static const int LABEL_HEIGHT = 12;

// Where the report goes. It starts as stdout so that Usage works before main moves the report to a
// stream of its own.
static FILE* s_pOut = stdout;

static int Usage()
{
    fprintf(s_pOut, "usage: leveltool [--preview OUTDIR] [--only NAME] [--variety] DEMO_DIR\n");
    return 2;
}

// The demos of DEMO_DIR by the mission and level they start at, one a level.
static std::map<std::pair<std::string, int>, std::string> FindDemos(const std::string& dir)
{
    std::map<std::pair<std::string, int>, std::string> demos;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(dir, error))
    {
        // A level's NAME-secret.dem takes a detour: the level's own demo is its route.
        std::string stem = entry.path().stem().string();
        if (entry.path().extension() != ".dem" ||
            (stem.size() > 7 && stem.compare(stem.size() - 7, 7, "-secret") == 0))
            continue;
        SDemo demo;
        char szError[512];
        std::string path = entry.path().string();
        if (!DemoLoad(path.c_str(), &demo, szError, sizeof(szError)))
        {
            fprintf(s_pOut, "%s\n", szError);
            continue;
        }
        demos[{demo.m_szMission ? demo.m_szMission : "", demo.m_nLevel}] = path;
    }
    if (error)
        fprintf(s_pOut, "%s: %s\n", dir.c_str(), error.message().c_str());
    return demos;
}

// Text in the game's font, white on black, as a picture.
static SPicture Label(const std::string& text)
{
    // Room for 24 characters of the 8 x 8 font; what goes beyond is not read back. The text is
    // drawn on the game's own page and copied from there, so the call overwrites that part of the
    // page.
    const int w = 192, h = 8;
    vxgSetColorFore(pVisView, vxColor(0, 0, 0));
    vxgDrawBox(pVisView, 16, 16, w, h);
    GraphDrawString(pVisView, g_pFont8x8, 16, 16, text.c_str());
    SPicture label;
    label.Resize(w, h);
    vxgReadRGB(pVisView, 16, 16, w, h, label.m_aRGB.data());
    return label;
}

static bool WritePicture(const std::string& path, const SPicture& picture)
{
    if (PngWrite(path, picture))
        return true;
    fprintf(s_pOut, "%s: cannot write the picture\n", path.c_str());
    return false;
}

struct SSheetEntry
{
    std::string label;
    SPicture small;
};

// Lays the entries out in rows of three, each cell as large as the largest picture needs and at
// least as wide as a label.
static bool WriteSheet(const std::string& path, const std::vector<SSheetEntry>& entries)
{
    int nCellWidth = 0, nCellHeight = 0;
    for (const SSheetEntry& e : entries)
    {
        nCellWidth = std::max(nCellWidth, e.small.m_nWidth);
        nCellHeight = std::max(nCellHeight, e.small.m_nHeight);
    }
    nCellWidth = std::max(nCellWidth, 192) + SHEET_GAP;
    nCellHeight += LABEL_HEIGHT + SHEET_GAP;
    int nColumns = std::min((int)entries.size(), SHEET_COLUMNS);
    // Rounds up: 5 entries make (5 + 2) / 3 = 2 rows. With cells 200 wide, entry 4 goes to column
    // 1 of row 1, at px = 8 + 200 = 208.
    int nRows = ((int)entries.size() + SHEET_COLUMNS - 1) / SHEET_COLUMNS;
    SPicture sheet;
    sheet.Resize(SHEET_GAP + nColumns * nCellWidth, SHEET_GAP + nRows * nCellHeight);
    for (size_t i = 0; i < entries.size(); i++)
    {
        int px = SHEET_GAP + (int)(i % SHEET_COLUMNS) * nCellWidth;
        int py = SHEET_GAP + (int)(i / SHEET_COLUMNS) * nCellHeight;
        SPicture label = Label(entries[i].label);
        sheet.Paste(label.m_aRGB.data(), label.m_nWidth, label.m_nHeight, px, py);
        const SPicture& small = entries[i].small;
        sheet.Paste(small.m_aRGB.data(), small.m_nWidth, small.m_nHeight, px, py + LABEL_HEIGHT);
    }
    return WritePicture(path, sheet);
}

static void PrintVarietyHeader()
{
    fprintf(s_pOut, "%-8s %2s %-10s %7s %6s %11s %5s %14s %s\n", "mission", "", "level", "map",
            "solid", "dead scr", "slabs", "copied", "shape");
}

static void PrintVariety(const std::string& mission, int nLevel, const SLevelSurvey& survey)
{
    const SVariety& v = survey.variety;
    char szMap[16], szDead[24], szCopied[32];
    snprintf(szMap, sizeof(szMap), "%dx%d", v.nMapWidth, v.nMapHeight);
    snprintf(szDead, sizeof(szDead), "%d/%d %2d%%", v.nDeadScreens, v.nScreens,
             v.nDeadScreens * 100 / std::max(1, v.nScreens));
    snprintf(szCopied, sizeof(szCopied), "%dx, %d rows", v.nCopiedStoreys, v.nCopiedRows);
    fprintf(s_pOut, "%-8s %2d %-10s %7s %5d%% %11s %5d %14s %s\n", mission.c_str(), nLevel + 1,
            survey.name.c_str(), szMap, v.nSolidPercent, szDead, v.nSlabs, szCopied,
            IsBandLevel(v) ? "bands" : "own");
}

// The screen silhouettes of a mission's levels side by side, numbered.
static void PrintSilhouettes(const std::vector<SLevelSurvey>& surveys)
{
    size_t nLines = 0;
    std::vector<size_t> aWidths;
    for (const SLevelSurvey& s : surveys)
    {
        nLines = std::max(nLines, s.variety.silhouette.size());
        size_t nWidth = 3;
        for (const std::string& line : s.variety.silhouette)
            nWidth = std::max(nWidth, line.size());
        aWidths.push_back(nWidth);
    }
    for (size_t line = 0; line <= nLines; line++)
    {
        std::string text;
        for (size_t i = 0; i < surveys.size(); i++)
        {
            const std::vector<std::string>& rows = surveys[i].variety.silhouette;
            std::string cell = line == 0                ? std::to_string(i + 1)
                               : line - 1 < rows.size() ? rows[line - 1]
                                                        : "";
            text += "  " + cell + std::string(aWidths[i] - cell.size(), ' ');
        }
        fprintf(s_pOut, "%s\n", text.c_str());
    }
}

// The levels' cell maps in a row, each under its number and name.
static bool WriteShapes(const std::string& path, const std::vector<SLevelSurvey>& surveys)
{
    int nWidth = SHEET_GAP, nHeight = 0;
    for (const SLevelSurvey& s : surveys)
    {
        nWidth += std::max(s.variety.picture.m_nWidth, 96) + SHEET_GAP;
        nHeight = std::max(nHeight, s.variety.picture.m_nHeight);
    }
    SPicture sheet;
    sheet.Resize(nWidth, SHEET_GAP * 2 + LABEL_HEIGHT + nHeight);
    int px = SHEET_GAP;
    for (size_t i = 0; i < surveys.size(); i++)
    {
        const SPicture& map = surveys[i].variety.picture;
        SPicture label = Label(std::to_string(i + 1) + " " + surveys[i].name);
        sheet.Paste(label.m_aRGB.data(), std::max(map.m_nWidth, 96), label.m_nHeight, px,
                    SHEET_GAP);
        sheet.Paste(map.m_aRGB.data(), map.m_nWidth, map.m_nHeight, px, SHEET_GAP + LABEL_HEIGHT);
        px += std::max(map.m_nWidth, 96) + SHEET_GAP;
    }
    return WritePicture(path, sheet);
}

// Joins the kinds as "name=count" with single spaces, in the order the survey holds them.
static std::string KindsText(const SLevelSurvey& survey)
{
    std::string text;
    for (const auto& kind : survey.aKinds)
        text += (text.empty() ? "" : " ") + kind.first + "=" + std::to_string(kind.second);
    return text;
}

int main(int argc, char** argv)
{
    std::string previewDir, only, demoDir;
    bool bVariety = false;
    for (int i = 1; i < argc; i++)
    {
        if (strcmp(argv[i], "--variety") == 0)
            bVariety = true;
        else if (strcmp(argv[i], "--preview") == 0 && i + 1 < argc)
            previewDir = argv[++i];
        else if (strcmp(argv[i], "--only") == 0 && i + 1 < argc)
            only = argv[++i];
        else if (argv[i][0] == '-' || !demoDir.empty())
            return Usage();
        else
            demoDir = argv[i];
    }
    if (demoDir.empty())
        return Usage();
    if (!PathsInit(argv[0]))
        return 1;
    if (!previewDir.empty())
        mkdir(previewDir.c_str(), 0755);
    s_pOut = fdopen(dup(STDOUT_FILENO), "w");
    if (!s_pOut || !freopen("/dev/null", "w", stdout))
        return 1;

    char szError[512];
    if (!DemoHeadlessOpen(szError, sizeof(szError)))
    {
        fprintf(s_pOut, "%s\n", szError);
        return 1;
    }
    std::map<std::pair<std::string, int>, std::string> demos = FindDemos(demoDir);
    int nFailed = 0;
    if (bVariety)
        PrintVarietyHeader();
    for (int m = 0; m < (int)g_apMissions.size(); m++)
    {
        char szMission[512];
        if (!DemoMissionName(m, szMission, sizeof(szMission)))
            continue;
        std::filesystem::path missionPath(szMission);
        std::string missionName = missionPath.stem().string();
        std::vector<SSheetEntry> sheet;
        std::vector<SLevelSurvey> surveys;
        int nSeconds = 0, nLevels = 0;
        for (int l = 0; l < g_apMissions[m]->NumLevels(); l++)
        {
            SLevelSurvey survey;
            SPicture picture;
            if (!SurveyLevel(szMission, l, &survey,
                             previewDir.empty() || bVariety ? nullptr : &picture, szError,
                             sizeof(szError)))
            {
                fprintf(s_pOut, "%s\n", szError);
                nFailed++;
                continue;
            }
            if (!only.empty() && survey.name.find(only) == std::string::npos)
                continue;
            nLevels++;
            if (bVariety)
            {
                PrintVariety(missionName, l, survey);
                surveys.push_back(survey);
                continue;
            }

            std::string route = "screens  -  demo    -    stretch    -  ";
            auto found = demos.find({szMission, l});
            if (found != demos.end())
            {
                SRouteSurvey run;
                SurveyDemo(found->second.c_str(), &run);
                char szRoute[128];
                snprintf(szRoute, sizeof(szRoute), "screens %2d  demo %5.1f s%s  stretch %5.1f s",
                         run.nScreens, (float)run.nFrames / FRAMES_PER_SECOND, run.bExit ? "" : "!",
                         (float)run.nLongestStretch / FRAMES_PER_SECOND);
                route = szRoute;
                nSeconds += run.nFrames;
                if (!run.bExit)
                    fprintf(s_pOut, "%s: %s\n", found->second.c_str(), run.message.c_str());
            }
            fprintf(s_pOut, "%-8s %2d %-10s open %5d  %s  %s\n", missionName.c_str(), l + 1,
                    survey.name.c_str(), survey.nOpenCells, route.c_str(),
                    KindsText(survey).c_str());

            if (previewDir.empty())
                continue;
            char szFile[64];
            snprintf(szFile, sizeof(szFile), "-%02d-", l + 1);
            if (!WritePicture(previewDir + "/" + missionName + szFile + survey.name + ".png",
                              picture))
                nFailed++;
            sheet.push_back({std::to_string(l + 1) + " " + survey.name + " " +
                                 std::to_string(survey.nOpenCells),
                             picture.Shrunk(SHEET_SHRINK)});
        }
        if (bVariety)
        {
            int nBands =
                (int)std::count_if(surveys.begin(), surveys.end(),
                                   [](const SLevelSurvey& s) { return IsBandLevel(s.variety); });
            fprintf(s_pOut, "%-8s %d levels, %d of bands\n", missionName.c_str(), nLevels, nBands);
            PrintSilhouettes(surveys);
            if (!previewDir.empty() && !surveys.empty() &&
                !WriteShapes(previewDir + "/" + missionName + "-shapes.png", surveys))
                nFailed++;
            continue;
        }
        fprintf(s_pOut, "%-8s %d levels, demos %.1f s\n", missionName.c_str(), nLevels,
                (float)nSeconds / FRAMES_PER_SECOND);
        if (!sheet.empty() && !WriteSheet(previewDir + "/" + missionName + ".png", sheet))
            nFailed++;
    }
    DemoHeadlessDone();
    fclose(s_pOut);
    return nFailed == 0 ? 0 : 1;
}
