// The start-up of a test executable that exercises the framework as the
// program runs it: the guarded QApplication (every event dispatch reports
// an escaping exception in the error box) and the application object with
// the program's title, both alive for the whole run of the test object.
//
// Use WERTYK_TEST_MAIN(TestClass) in place of QTEST_MAIN(TestClass).
#pragma once

#include "vcl/application.h"
#include "vcl/internal/guarded_application.h"

#include <QTest>

#define WERTYK_TEST_MAIN(TestClass)                                                                                    \
    int main(int argc, char **argv)                                                                                    \
    {                                                                                                                  \
        GuardedApplication qt(argc, argv);                                                                             \
        QTEST_SET_MAIN_SOURCE_PATH                                                                                     \
        TApplication application;                                                                                      \
        application.SetTitle(u"Wertyk");                                                                               \
        TestClass test;                                                                                                \
        return QTest::qExec(&test, argc, argv);                                                                        \
    }
