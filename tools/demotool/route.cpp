// SPDX-License-Identifier: GPL-3.0-or-later
// demotool route: searches a short input that takes the hero from where a demo script ends to a
// goal, and appends it to the script. A best-first search over one frame of input at a time, led
// by the distance left; the game state is not copied but forked: every search node is replayed in
// a child process from the end of the script, and each of its inputs is tried in a grandchild.
#include "route.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "block.h"
#include "demo.h"
#include "hero.h"
#include "thing.h"

namespace
{

// One node of the search tree, holding only how it was reached. m_nParent is an index into Route's
// nodes vector, and the root (the end of the script) is node 0 with parent and input -1. The game
// state behind a node is recreated by replaying its inputs.
struct SNode
{
    int m_nParent;
    int m_nInput;
    int m_nDepth;
};

// What a grandchild reports about one tried input. It crosses the pipe as raw bytes, so it must
// stay plain data without pointers. Its 13 ints stay far below PIPE_BUF, so records written at the
// same time do not mix.
struct SOutcome
{
    int m_nNode;
    int m_nInput;
    int m_nStatus; // 0 moved on, 1 goal, 2 hurt or dead, 3 the game ended
    int m_nDistance;
    int m_anKey[9];
};

enum
{
    MOVED = 0,
    GOAL = 1,
    HURT = 2,
    ENDED = 3
};

// The goal from the command line. Without --exit, an m_nX still below 0 means no goal was given,
// and Route refuses it.
struct SGoal
{
    bool m_bExit = false;
    int m_nX = -1;
    int m_nXSmall = -1; // -1: either half
    int m_nY = -1;
    bool m_bAllowHurt = false;
    bool m_bThings = false; // things destroyed or collected make a new state
};

SGoal s_Goal;
// The start values and the clock must be set before the first fork: the children inherit them and
// judge their outcomes by them.
int s_nStartLevel = 0;
int s_nStartHealth = 0;
std::vector<SFrameInput> s_aInputs;
SFrameClock s_Clock;

void Step(const SFrameInput& input)
{
    DemoStep(&s_Clock, input);
}

// Judges the state after a step. The order counts: with --exit, the game ending or a later level
// is a goal before anything can be taken for a death, and a goal cell reached while losing health
// is still HURT unless --hurt is given.
int Status()
{
    if (!g_bGameRunning)
        return s_Goal.m_bExit ? GOAL : ENDED;
    if (s_Goal.m_bExit && ilevel > s_nStartLevel)
        return GOAL;
    if (DemoLevelSetUpAgain())
        return HURT; // died: the level was set up again
    // Measured against the health at the script's end, not the previous frame: starting with 3,
    // gaining one and losing it again is allowed.
    if (!s_Goal.m_bAllowHurt && health < s_nStartHealth)
        return HURT;
    if (!s_Goal.m_bExit && x == s_Goal.m_nX && y == s_Goal.m_nY &&
        (s_Goal.m_nXSmall < 0 || x_small == s_Goal.m_nXSmall))
        return GOAL;
    return MOVED;
}

// Fills the nine values that tell states apart. States equal in all of them are merged by Route,
// so a value added here splits states and enlarges the search; the 9 is repeated in SOutcome and
// in Route.
void Key(int* anKey)
{
    int a[9] = {x,
                x_small,
                y,
                hero_mode,
                jump_pos,
                hero_dir,
                iTeleportCountdown,
                health,
                s_Goal.m_bThings ? (int)g_apThings.size() : 0};
    memcpy(anKey, a, sizeof(a));
}

// Frames left at the least, in half cells across and cells up or down.
int Distance()
{
    // The hero at x=5, x_small=1, y=7 with the goal 8,4 gives |11 - 16| = 5 across and 3 down, so
    // 5. An open half counts as the left one; that only shifts the estimate, as Status decides
    // arrival.
    int nAcross = abs(2 * x + x_small - (2 * s_Goal.m_nX + (s_Goal.m_nXSmall > 0 ? 1 : 0)));
    return std::max(nAcross, abs(y - s_Goal.m_nY));
}

// The exit's cell is the goal's distance mark; the exit itself takes Up inside its action box.
void AimAtExit()
{
    for (const CThing* pThing : g_apThings)
    {
        if (pThing->m_nType == BLOCK_EXIT)
        {
            s_Goal.m_nX = pThing->m_x;
            s_Goal.m_nY = pThing->m_y;
        }
    }
}

// Turns a list such as "-,L,LC" into latches, where a letter's place in "UDLRCS" is its bit: 0, 4
// and 4 + 16 = 20. An unknown letter, lower case included, fails the whole list.
bool ParseInputs(const char* szList)
{
    s_aInputs.clear();
    std::string list = szList;
    size_t nStart = 0;
    // The <= lets a trailing comma, or an empty list, yield one last empty word, which means no
    // keys.
    while (nStart <= list.size())
    {
        size_t nComma = list.find(',', nStart);
        std::string word =
            list.substr(nStart, nComma == std::string::npos ? std::string::npos : nComma - nStart);
        SFrameInput input;
        for (char c : word)
        {
            const char* szLetters = "UDLRCS";
            const char* p = strchr(szLetters, c);
            if (c == '-')
                continue;
            if (!p)
                return false;
            input.m_nLatches |= 1 << (p - szLetters);
        }
        s_aInputs.push_back(input);
        if (nComma == std::string::npos)
            break;
        nStart = nComma + 1;
    }
    return !s_aInputs.empty();
}

// Walks up to the root, collecting inputs last to first, then returns them in playing order. Node
// 0 has no input, so its path is empty.
std::vector<int> PathTo(const std::vector<SNode>& nodes, int n)
{
    std::vector<int> path;
    for (; n > 0; n = nodes[n].m_nParent)
        path.push_back(nodes[n].m_nInput);
    return std::vector<int>(path.rbegin(), path.rend());
}

// In a child: replays the node's path, then tries every input in a grandchild.
void Expand(const std::vector<SNode>& nodes, int n, int nPipe)
{
    for (int i : PathTo(nodes, n))
        Step(s_aInputs[i]);
    for (int i = 0; i < (int)s_aInputs.size(); i++)
    {
        // Each input needs its own process, because a step cannot be undone: this child stays at
        // the node's state for the next input.
        pid_t pid = fork();
        if (pid == 0)
        {
            Step(s_aInputs[i]);
            SOutcome outcome;
            outcome.m_nNode = n;
            outcome.m_nInput = i;
            outcome.m_nStatus = Status();
            outcome.m_nDistance = Distance();
            Key(outcome.m_anKey);
            if (write(nPipe, &outcome, sizeof(outcome)) != (ssize_t)sizeof(outcome))
                _exit(1);
            // _exit leaves out the exit handlers and the flushing of stdio buffers copied from the
            // parent.
            _exit(0);
        }
        if (pid > 0)
            waitpid(pid, nullptr, 0);
    }
}

// The reverse of ParseInputs; both must use the same letter order.
std::string KeysOf(const SFrameInput& input)
{
    std::string keys;
    for (int b = 0; b < 6; b++)
        if (input.m_nLatches & (1 << b))
            keys += "UDLRCS"[b];
    return keys.empty() ? "-" : keys;
}

} // namespace

// Returns 0 when a route was appended, 1 on failure and 2 for wrong arguments, on which main
// prints the usage.
int Route(int argc, char** argv)
{
    if (argc < 3)
        return 2;
    const char* szFile = argv[2];
    int nMaxDepth = 400;
    int nMaxNodes = 200000;
    int nWorkers = 14;
    // Above 1, the distance outweighs the frames already spent: the search gets to the goal
    // sooner, but the route need not be the shortest.
    float fWeight = 2.0f;
    const char* szInputs = "-,L,R,C";
    for (int i = 3; i < argc; i++)
    {
        if (strcmp(argv[i], "--exit") == 0)
            s_Goal.m_bExit = true;
        else if (strcmp(argv[i], "--hurt") == 0)
            s_Goal.m_bAllowHurt = true;
        else if (strcmp(argv[i], "--things") == 0)
            s_Goal.m_bThings = true;
        else if (strcmp(argv[i], "--weight") == 0 && i + 1 < argc)
            fWeight = (float)atof(argv[++i]);
        else if (strcmp(argv[i], "--to") == 0 && i + 1 < argc)
        {
            int nX = 0, nXs = 0, nY = 0;
            // The form with a half goes first: "12,7" stops at the missing dot and falls through
            // to the second pattern. A 5 after the dot is the right half, any other number the
            // left.
            if (sscanf(argv[i + 1], "%d.%d,%d", &nX, &nXs, &nY) == 3)
                s_Goal.m_nXSmall = nXs == 5 ? 1 : 0;
            else if (sscanf(argv[i + 1], "%d,%d", &nX, &nY) != 2)
                return 2;
            s_Goal.m_nX = nX;
            s_Goal.m_nY = nY;
            i++;
        }
        else if (strcmp(argv[i], "--inputs") == 0 && i + 1 < argc)
            szInputs = argv[++i];
        else if (strcmp(argv[i], "--depth") == 0 && i + 1 < argc)
            nMaxDepth = atoi(argv[++i]);
        else
            return 2;
    }
    if ((!s_Goal.m_bExit && s_Goal.m_nX < 0) || !ParseInputs(szInputs))
        return 2;

    SDemo demo;
    char szError[512];
    if (!DemoLoad(szFile, &demo, szError, sizeof(szError), false) ||
        !DemoHeadlessOpen(szError, sizeof(szError)) || !DemoBegin(demo, szError, sizeof(szError)))
    {
        printf("%s\n", szError);
        return 1;
    }
    GameClockStart(&s_Clock);
    for (const SFrameInput& input : demo.m_aFrames)
        Step(input);
    s_nStartLevel = demo.m_nLevel;
    s_nStartHealth = health;
    DemoWatchLevel();
    if (ilevel != demo.m_nLevel || !g_bGameRunning)
    {
        printf("%s: the script already leaves its level\n", szFile);
        return 1;
    }
    if (s_Goal.m_bExit)
        AimAtExit();
    printf("route from x=%d xs=%d y=%d health=%d\n", x, x_small, y, health);
    fflush(stdout);

    int anPipe[2];
    if (pipe(anPipe) != 0)
        return 1;
    // This process keeps the write end open, so a blocking read would never see the end of the
    // data; non-blocking, it fails once the pipe is empty.
    fcntl(anPipe[0], F_SETFL, O_NONBLOCK);

    std::vector<SNode> nodes = {{-1, -1, 0}};
    std::map<std::vector<int>, int> seen;
    // Open nodes by (weighted cost, node); the node number breaks ties so runs repeat.
    std::set<std::pair<float, int>> open = {{0.0f, 0}};
    int nFound = -1;
    int nFoundInput = -1;
    int nBest = -1;
    int nBestDistance = 1 << 30;
    while (!open.empty() && nFound < 0 && (int)nodes.size() < nMaxNodes)
    {
        std::vector<int> batch;
        while (!open.empty() && (int)batch.size() < nWorkers)
        {
            int n = open.begin()->second;
            open.erase(open.begin());
            // A node at the limit is dropped unexpanded, so a route has at most nMaxDepth frames,
            // its last input included.
            if (nodes[n].m_nDepth < nMaxDepth)
                batch.push_back(n);
        }
        std::vector<pid_t> children;
        for (int n : batch)
        {
            fflush(stdout);
            pid_t pid = fork();
            if (pid == 0)
            {
                Expand(nodes, n, anPipe[1]);
                _exit(0);
            }
            children.push_back(pid);
        }
        std::vector<SOutcome> outcomes;
        SOutcome outcome;
        for (pid_t pid : children)
        {
            // Nothing is read while waiting, so a batch's records must fit in the pipe: 14 nodes
            // with 4 inputs make 56 records of 52 bytes, 2912 in all.
            waitpid(pid, nullptr, 0);
            while (read(anPipe[0], &outcome, sizeof(outcome)) == (ssize_t)sizeof(outcome))
                outcomes.push_back(outcome);
        }
        while (read(anPipe[0], &outcome, sizeof(outcome)) == (ssize_t)sizeof(outcome))
            outcomes.push_back(outcome);
        // Children finish in any order: keep the search's order, so it is repeatable.
        std::sort(outcomes.begin(), outcomes.end(),
                  [](const SOutcome& a, const SOutcome& o)
                  { return std::tie(a.m_nNode, a.m_nInput) < std::tie(o.m_nNode, o.m_nInput); });
        for (const SOutcome& o : outcomes)
        {
            // The goal state gets no node; its parent and last input are kept instead. The first
            // in sorted order wins.
            if (o.m_nStatus == GOAL && nFound < 0)
            {
                nFound = o.m_nNode;
                nFoundInput = o.m_nInput;
            }
            if (o.m_nStatus != MOVED)
                continue;
            std::vector<int> key(o.m_anKey, o.m_anKey + 9);
            // The first path to reach a state keeps it; later arrivals are dropped.
            if (seen.count(key))
                continue;
            int nDepth = nodes[o.m_nNode].m_nDepth + 1;
            seen[key] = (int)nodes.size();
            nodes.push_back({o.m_nNode, o.m_nInput, nDepth});
            // With weight 2, depth 10 and distance 6 cost 22, so a node at depth 14 with distance
            // 3, costing 20, is expanded first.
            open.insert({nDepth + fWeight * o.m_nDistance, (int)nodes.size() - 1});
            if (o.m_nDistance < nBestDistance)
            {
                nBestDistance = o.m_nDistance;
                nBest = (int)nodes.size() - 1;
            }
        }
        if (nodes.size() / 1000 != (nodes.size() - outcomes.size()) / 1000)
        {
            printf("%d states, closest %d away\n", (int)nodes.size(), nBestDistance);
            fflush(stdout);
        }
    }
    DemoEnd();
    DemoHeadlessDone();

    if (nFound < 0)
    {
        printf("no route found (%d states); the closest came %d away after %d frames\n",
               (int)nodes.size(), nBestDistance, nBest >= 0 ? nodes[nBest].m_nDepth : 0);
        return 1;
    }
    std::vector<int> path = PathTo(nodes, nFound);
    path.push_back(nFoundInput);

    FILE* pFile = fopen(szFile, "a");
    if (!pFile)
        return 1;
    if (s_Goal.m_bExit)
        fprintf(pFile, "; to the exit\n");
    else
        fprintf(pFile, "; to %d%s,%d\n", s_Goal.m_nX, s_Goal.m_nXSmall == 1 ? ".5" : "",
                s_Goal.m_nY);
    // Writes runs of equal inputs as one line: L, L, L, -, C becomes "3 L", "1 -", "1 C".
    size_t i = 0;
    while (i < path.size())
    {
        size_t j = i + 1;
        while (j < path.size() && path[j] == path[i])
            j++;
        fprintf(pFile, "%d %s\n", (int)(j - i), KeysOf(s_aInputs[path[i]]).c_str());
        i = j;
    }
    fclose(pFile);
    printf("route of %d frames appended to %s\n", (int)path.size(), szFile);
    return 0;
}
