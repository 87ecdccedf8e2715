/*
 * Checks control lookup misses against the misses tests declare. Each ExpectLookupMisses scope
 * counts the misses made during its life and adds them to the file's declared total.
 * LookupMissCheck, a gtest listener, takes any growth of that total off the misses it counts over
 * each test. It moves its mark at every test and suite boundary, so misses made between tests
 * collect in outside_ and fail the suite at its end.
 */
#include "tests/common/lookup_misses.h"

#include "platform/Controls.h"

namespace dsptest {

namespace {
int gDeclared = 0;

std::string missedSince(int from) { return platform::lookupMissesSince(from).join(", ").toStdString(); }
}  // namespace

int declaredLookupMisses() { return gDeclared; }

ExpectLookupMisses::ExpectLookupMisses(int count)
    : expected_(count), missesBefore_(platform::lookupMisses()), declaredBefore_(gDeclared) {}

ExpectLookupMisses::~ExpectLookupMisses() {
  // Misses a nested scope took on are its own.
  const int seen = platform::lookupMisses() - missesBefore_ - (gDeclared - declaredBefore_);
  // Example: an outer scope expecting 1 sees 3 new misses, but an inner scope raised gDeclared by
  // 2 in the meantime, so seen is 1 and the check passes.
  EXPECT_EQ(seen, expected_) << "control lookups missed in a scope that expects " << expected_ << ": "
                             << missedSince(missesBefore_);
  // Adding seen rather than expected_ makes the enclosing scope or listener discount exactly the
  // misses that happened here, even when this check failed.
  gDeclared += seen;
}

void LookupMissCheck::OnTestSuiteStart(const ::testing::TestSuite&) {
  mark_ = platform::lookupMisses();
  outside_.clear();
}

void LookupMissCheck::OnTestStart(const ::testing::TestInfo&) {
  noteOutside();
  declared_ = gDeclared;
}

void LookupMissCheck::OnTestEnd(const ::testing::TestInfo&) {
  const int missed = platform::lookupMisses() - mark_ - (gDeclared - declared_);
  if (missed != 0)
    ADD_FAILURE() << missed << " control lookup(s) by name missed in this test (a test that means to miss "
                  << "declares it with dsptest::ExpectLookupMisses): " << missedSince(mark_);
  mark_ = platform::lookupMisses();
}

void LookupMissCheck::OnTestSuiteEnd(const ::testing::TestSuite&) {
  noteOutside();
  if (!outside_.isEmpty())
    ADD_FAILURE() << "control lookup(s) by name missed outside the tests of this suite: "
                  << outside_.join(", ").toStdString();
}

void LookupMissCheck::noteOutside() {
  if (platform::lookupMisses() != mark_) outside_ << platform::lookupMissesSince(mark_);
  mark_ = platform::lookupMisses();
}

}  // namespace dsptest
