// The folder of sample files other programs wrote (DBF tables, memo files, report forms)
// that the codec tests read: AMBAR_FIXTURES names it, else the one beside the checkout.
#pragma once

#include "support/skiporfail.h"

#include <QString>

class TestFixtures {
public:
    // The folder, whether or not it is there.
    static QString folder();
    // A file or folder in it, by its path relative to the folder.
    static QString path(const QString& relative);
    // Why the sample files cannot be read, in one line; empty when the folder is there.
    static QString missing();
    // Set by AMBAR_REQUIRE_FIXTURES: a run without the folder fails instead of skipping.
    static bool required();
};

// Skips the test (in initTestCase: every test of the file) when the sample files are
// not there, or fails it under AMBAR_REQUIRE_FIXTURES.
#define SKIP_OR_FAIL_WITHOUT_FIXTURES() SKIP_OR_FAIL(TestFixtures::missing(), TestFixtures::required())
