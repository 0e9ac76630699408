// The user scenarios of tests/e2e/scenarios.tsv on the Windows side: each row that Windows is to
// run is a test of test_app_win32 named by the row's id, defined with VIRELDO_SCENARIO (a test of
// the fixture RealProgram, one program started for it) or VIRELDO_SCENARIO_TEST (a test of its
// own suite, for a scenario that starts the program itself). A test that runs one row inside
// another's steps names it with VIRELDO_SCENARIO_WITHIN. ScenarioTableTest holds the
// implementations against the table.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace e2e {

struct ScenarioRow {
    std::string id;
    std::string scenario;
    std::string linux;   // "run", or "not here: ..."
    std::string windows; // likewise
};

// The table's rows in order; a malformed line is a row with an empty id and the line as its
// scenario, so that the check names it.
std::vector<ScenarioRow> readScenarioTable(const std::string &text);

// The ids this program implements, each with the test that runs it.
struct ScenarioImplementation {
    std::string id;
    std::string test;
};
std::vector<ScenarioImplementation> &scenarioImplementations();

struct ScenarioRegistration {
    ScenarioRegistration(const char *id, const char *test) { scenarioImplementations().push_back({id, test}); }
};

} // namespace e2e

#define VIRELDO_SCENARIO_WITHIN(id, test)                                                                         \
    static const ::e2e::ScenarioRegistration vireldoScenario_##id{#id, #test};

#define VIRELDO_SCENARIO(id)                                                                                      \
    VIRELDO_SCENARIO_WITHIN(id, RealProgram.id)                                                                   \
    TEST_F(RealProgram, id)

#define VIRELDO_SCENARIO_TEST(suite, id)                                                                          \
    VIRELDO_SCENARIO_WITHIN(id, suite.id)                                                                         \
    TEST(suite, id)
