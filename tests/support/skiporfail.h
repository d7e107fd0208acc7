// Skipping a test that lacks something outside the source tree, with one line saying
// what, unless the run's environment requires it: then the same line fails the test.
#pragma once

#include <QString>
#include <QTest>

// `missing` is empty when the test can run; otherwise the one-line reason.
#define SKIP_OR_FAIL(missing, required)                                                                                \
    do {                                                                                                               \
        const QString missing_ = (missing);                                                                            \
        if (!missing_.isEmpty()) {                                                                                     \
            if (required)                                                                                              \
                QFAIL(qPrintable(missing_));                                                                           \
            QSKIP(qPrintable(missing_));                                                                               \
        }                                                                                                              \
    } while (false)
