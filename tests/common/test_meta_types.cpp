// The area's test main registers common/'s meta types, as the program's main does.

#include "common/types.h"

#include <QtTest>

class TestMetaTypes : public QObject
{
    Q_OBJECT
private slots:
    void registered_by_name()
    {
        // QMetaType::type looks a name up at run time and gives UnknownType for one that was not
        // registered. The third argument puts the failing name into the report.
        for (const char *name : {"Version_Communication_Soft", "Meter_type", "Meter_Phase_Build_Types",
                                 "Request_Types", "DLMSControllerStates", "CONNECTION_TYPE",
                                 "ErrorPasswordTypes", "PasswordType", "Log_Types", "std::string"})
            QVERIFY2(QMetaType::type(name) != QMetaType::UnknownType, name);
        // The lookup by text and the lookup by C++ type have to agree on one id, or a value stored
        // under one would not be found under the other.
        QCOMPARE(QMetaType::type("Version_Communication_Soft"),
                 qMetaTypeId<Version_Communication_Soft>());
    }

    // A queued signal copies its arguments through the registered type.
    void version_travels_in_a_queued_call()
    {
        Version_Communication_Soft v;
        v.major = 7;
        v.minor = 3;
        QVariant boxed = QVariant::fromValue(v);
        QVERIFY(boxed.canConvert<Version_Communication_Soft>());
        // Copies the value knowing only its type id and address, so the type's registered copy
        // constructor does the work.
        void *copy = QMetaType::create(QMetaType::type("Version_Communication_Soft"), boxed.constData());
        QVERIFY(copy);
        QVERIFY(*static_cast<Version_Communication_Soft *>(copy) == v);
        // The copy belongs to the caller and has to be released under the id it was created with.
        QMetaType::destroy(QMetaType::type("Version_Communication_Soft"), copy);
    }
};

QTEST_GUILESS_MAIN(TestMetaTypes)
#include "test_meta_types.moc"
