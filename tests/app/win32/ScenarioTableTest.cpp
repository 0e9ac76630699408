// The Windows driver against the scenario table: every row that Windows is to run has a test
// here, no test claims a row the table lacks, and a row that Windows does not run says why.
#include "ScenarioTable.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>

namespace e2e {

std::vector<ScenarioRow> readScenarioTable(const std::string &text)
{
    std::vector<ScenarioRow> rows;
    std::istringstream in(text);
    std::string line;
    bool header = true;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == '#')
            continue;
        std::vector<std::string> cells;
        std::size_t start = 0;
        for (std::size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1)
            cells.push_back(line.substr(start, tab - start));
        cells.push_back(line.substr(start));
        if (header) { // the column names
            header = false;
            continue;
        }
        if (cells.size() != 4 || cells[0].empty())
            rows.push_back({"", line, "", ""});
        else
            rows.push_back({cells[0], cells[1], cells[2], cells[3]});
    }
    return rows;
}

std::vector<ScenarioImplementation> &scenarioImplementations()
{
    static std::vector<ScenarioImplementation> implementations;
    return implementations;
}

} // namespace e2e

namespace {

bool saysWhyNot(const std::string &cell)
{
    const std::string lead = "not here: ";
    return cell.rfind(lead, 0) == 0 && cell.size() > lead.size();
}

TEST(ScenarioTable, TheTableIsWellFormedAndEveryWindowsRowHasATest)
{
    std::ifstream file(VIRELDO_SOURCE_DIR "/tests/e2e/scenarios.tsv", std::ios::binary);
    ASSERT_TRUE(file) << "tests/e2e/scenarios.tsv";
    std::ostringstream text;
    text << file.rdbuf();
    const std::vector<e2e::ScenarioRow> rows = e2e::readScenarioTable(text.str());
    ASSERT_FALSE(rows.empty());

    std::map<std::string, std::string> tests;
    for (const auto &implementation : e2e::scenarioImplementations()) {
        EXPECT_TRUE(tests.emplace(implementation.id, implementation.test).second)
            << implementation.id << " is implemented twice";
    }
    std::map<std::string, int> seen;
    for (const auto &row : rows) {
        SCOPED_TRACE(row.id.empty() ? row.scenario : row.id);
        ASSERT_FALSE(row.id.empty()) << "a row has four cells split by tabs";
        EXPECT_EQ(++seen[row.id], 1) << "an id names one row";
        for (const std::string *cell : {&row.linux, &row.windows})
            EXPECT_TRUE(*cell == "run" || saysWhyNot(*cell)) << "\"run\" or \"not here: <why>\", not: " << *cell;
        if (row.windows == "run")
            EXPECT_EQ(tests.count(row.id), 1u) << "Windows is to run this row, and no test of test_app_win32 does";
        else
            EXPECT_EQ(tests.count(row.id), 0u) << "a row that Windows does not run has no test here";
    }
    for (const auto &[id, test] : tests)
        EXPECT_EQ(seen.count(id), 1u) << test << " runs a scenario that the table does not have: " << id;
}

} // namespace
