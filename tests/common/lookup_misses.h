// Control lookups that miss fail the test. A handler whose lookup by name
// misses ends silently (platform/Controls.h), so a mistyped name would pass
// unseen: the entry point of the window tests (qt_main.cpp) installs
// LookupMissCheck, which fails every test in which a lookup missed and names
// what was missed. A test that means to miss (it removes a control, or asks
// for a name that is not there) says so in a scope around those lookups:
//
//   {
//     dsptest::ExpectLookupMisses removed(1);
//     ...  // exactly one lookup misses in here
//   }
//
// The scope fails the test unless exactly that many lookups missed in it;
// the misses it saw are not held against the test.
#pragma once
#include <gtest/gtest.h>

#include <QStringList>

namespace dsptest {

class ExpectLookupMisses {
 public:
  explicit ExpectLookupMisses(int count);
  ~ExpectLookupMisses();
  ExpectLookupMisses(const ExpectLookupMisses&) = delete;
  ExpectLookupMisses& operator=(const ExpectLookupMisses&) = delete;

 private:
  int expected_;
  int missesBefore_;
  int declaredBefore_;
};

// The misses the scopes above have taken on so far.
int declaredLookupMisses();

// Compares the miss count before and after each test (its fixture's set-up
// and tear-down included), leaving out what the test declared; misses
// between the tests of a suite (its suite set-up and tear-down) fail the
// suite.
class LookupMissCheck : public ::testing::EmptyTestEventListener {
 public:
  void OnTestSuiteStart(const ::testing::TestSuite&) override;
  void OnTestStart(const ::testing::TestInfo&) override;
  void OnTestEnd(const ::testing::TestInfo&) override;
  void OnTestSuiteEnd(const ::testing::TestSuite&) override;

 private:
  void noteOutside();

  int mark_ = 0;
  int declared_ = 0;
  QStringList outside_;
};

}  // namespace dsptest
