// Passwords as the store keeps them: salted, slow hashes that only the
// password they were made from matches, and the passwords earlier versions
// kept as typed, still read so that they can be converted.
#include "Claves.h"

#include <QtTest>

#include <sodium.h>

class TstClaves : public QObject {
    Q_OBJECT
private slots:
    // What is stored reveals nothing of the password, fits the column, and
    // two users with one password get two different hashes.
    void hash()
    {
        const QString clave = QStringLiteral("Clave-de-Prueba-1234");
        const std::optional<QString> a = claves::Cifrar(clave), b = claves::Cifrar(clave);
        QVERIFY(a && b);
        QVERIFY2(claves::EsCifrada(*a), qPrintable(*a));
        QVERIFY(a->startsWith(QLatin1String("$argon2id$v=19$m=65536,t=2,p=1$")));
        QVERIFY(!a->contains(QLatin1String("1234")) && !a->contains(QLatin1String("Clave")));
        QVERIFY(a->size() < 128);  // the column takes 255 on both engines
        QVERIFY(*a != *b);
        QVERIFY(claves::Coincide(clave, *a) && claves::Coincide(clave, *b));
        QVERIFY(!claves::PorRenovar(*a));
    }

    void coincide_data()
    {
        QTest::addColumn<QString>("clave");
        QTest::addColumn<QString>("tecleada");
        QTest::addColumn<bool>("pasa");
        QTest::newRow("la misma") << "Abc123"
                                  << "Abc123" << true;
        QTest::newRow("otra mayúscula") << "Abc123"
                                        << "abc123" << false;
        QTest::newRow("blanco al final") << "Abc123"
                                         << "Abc123 " << false;
        QTest::newRow("vacía") << ""
                               << "" << true;
        QTest::newRow("vacía tecleada") << "Abc123"
                                        << "" << false;
        QTest::newRow("acentos") << "contraseña€"
                                 << "contraseña€" << true;
        QTest::newRow("acentos distintos") << "contraseña"
                                           << "contrasena" << false;
    }
    // Hashed or kept as typed, the comparison is the exact one the sign-in
    // always made.
    void coincide()
    {
        QFETCH(QString, clave);
        QFETCH(QString, tecleada);
        QFETCH(bool, pasa);
        const std::optional<QString> hash = claves::Cifrar(clave);
        QVERIFY(hash);
        QCOMPARE(claves::Coincide(tecleada, *hash), pasa);
        QVERIFY(!claves::EsCifrada(clave));
        QCOMPARE(claves::Coincide(tecleada, clave), pasa);
    }

    // A password kept as typed, or hashed with weaker settings, is to be
    // stored again; a text that only looks like a hash matches nothing.
    void porRenovar()
    {
        QVERIFY(claves::PorRenovar(QStringLiteral("1234")));
        QVERIFY(claves::PorRenovar(QString()));
        QVERIFY(sodium_init() >= 0);
        char debil[crypto_pwhash_STRBYTES];
        QCOMPARE(crypto_pwhash_str(debil, "1234", 4, crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN), 0);
        QVERIFY(claves::Coincide(QStringLiteral("1234"), QString::fromLatin1(debil)));
        QVERIFY(claves::PorRenovar(QString::fromLatin1(debil)));
        const QString falsa = QStringLiteral("$argon2id$1234");
        QVERIFY(claves::EsCifrada(falsa));
        QVERIFY(!claves::Coincide(falsa, falsa));
        QVERIFY(!claves::Coincide(QStringLiteral("1234"), falsa));
        QVERIFY(!claves::Coincide(QStringLiteral("x"), QStringLiteral("$argon2id$") + QString(300, QLatin1Char('a'))));
    }
};

QTEST_GUILESS_MAIN(TstClaves)
#include "tst_claves.moc"
