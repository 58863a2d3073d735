// Money as whole cents: one rounding rule, the typed forms, the printed one.
#include "Dinero.h"

#include <QtTest>

class TstCentavos : public QObject {
    Q_OBJECT
private slots:
    // The rule: to the cent as the decimal text reads, halves away from
    // zero, whatever the double's binary digits say.
    void redondeo_data()
    {
        // Each row pairs a double with the cents it must round to. 2.675 is stored in binary just
        // under the half, yet it expects 268. 0.1 + 0.2 is a hair over 0.3 and gives 30. A
        // negative amount under half a cent gives 0, and infinity also gives 0.
        QTest::addColumn<double>("valor");
        QTest::addColumn<qint64>("centavos");
        QTest::newRow("medio centavo arriba") << 1.005 << qint64(101);
        QTest::newRow("binario bajo el medio") << 2.675 << qint64(268);
        QTest::newRow("medio exacto") << 0.125 << qint64(13);
        QTest::newRow("medio negativo") << -0.025 << qint64(-3);
        QTest::newRow("suma binaria") << 0.1 + 0.2 << qint64(30);
        QTest::newRow("bajo el medio") << 0.124 << qint64(12);
        QTest::newRow("cero negativo") << -0.004 << qint64(0);
        QTest::newRow("no es número") << std::numeric_limits<double>::infinity() << qint64(0);
        QTest::newRow("billones") << 5000000000000.5 << qint64(500000000000050);
    }
    void redondeo()
    {
        QFETCH(double, valor);
        QFETCH(qint64, centavos);
        QCOMPARE(Dinero::De(valor).centavos(), centavos);
        // EnCentavos gives the same rounding back as a double: 2.675 becomes 268 / 100 = 2.68.
        QCOMPARE(EnCentavos(valor), double(centavos) / 100);
    }

    void leer_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<qint64>("centavos");  // -1: refused
        // Accepted text has at most twelve whole digits and two decimals, with no sign, comma or
        // exponent. Surrounding spaces are allowed, and either side of the point may be empty but
        // not both.
        QTest::newRow("entero") << "118" << qint64(11800);
        QTest::newRow("un decimal") << "117.5" << qint64(11750);
        QTest::newRow("dos decimales") << " 0.99 " << qint64(99);
        QTest::newRow("sin enteros") << ".5" << qint64(50);
        QTest::newRow("punto final") << "5." << qint64(500);
        QTest::newRow("doce cifras") << "999999999999.99" << qint64(99999999999999);
        QTest::newRow("trece cifras") << "1000000000000" << qint64(-1);
        QTest::newRow("tercer decimal") << "0.005" << qint64(-1);
        QTest::newRow("signo") << "-5" << qint64(-1);
        QTest::newRow("coma") << "54,01" << qint64(-1);
        QTest::newRow("exponente") << "1e1" << qint64(-1);
        QTest::newRow("solo punto") << "." << qint64(-1);
        QTest::newRow("vacío") << "" << qint64(-1);
        // Only ASCII digits are read; a digit from another script is refused.
        QTest::newRow("cifra árabe") << QString::fromUtf8("\u0661") << qint64(-1);
    }
    void leer()
    {
        QFETCH(QString, texto);
        QFETCH(qint64, centavos);
        const std::optional<Dinero> d = Dinero::Leer(texto);
        // -1 cannot be a real result here, because Leer refuses any sign.
        QCOMPARE(d ? d->centavos() : -1, centavos);
    }

    void texto_data()
    {
        QTest::addColumn<qint64>("centavos");
        QTest::addColumn<QString>("texto");
        QTest::newRow("cero") << qint64(0) << "0.00";
        QTest::newRow("miles") << qint64(123450) << "1,234.50";
        QTest::newRow("negativo") << qint64(-3) << "-0.03";
        QTest::newRow("millones") << qint64(123456789) << "1,234,567.89";
        // The lowest qint64 has no positive counterpart. This row checks that it still prints with
        // its sign and its thousands groups.
        QTest::newRow("el más bajo") << std::numeric_limits<qint64>::min() << "-92,233,720,368,547,758.08";
    }
    void texto()
    {
        QFETCH(qint64, centavos);
        QFETCH(QString, texto);
        QCOMPARE(Dinero::DeCentavos(centavos).Texto(), texto);
    }

    // The largest amount the program holds: its twelve whole digits read,
    // print and come back through a double to the cent; one cent more does
    // not.
    void maximo_data()
    {
        // Unlike De, DineroDentroDelMaximo returns no value for NaN and for anything past twelve
        // whole digits.
        QTest::addColumn<double>("valor");
        QTest::addColumn<qint64>("centavos");  // -1: past the largest
        QTest::newRow("el mayor") << 999999999999.99 << qint64(99999999999999);
        QTest::newRow("el menor") << -999999999999.99 << qint64(-99999999999999);
        QTest::newRow("trece cifras") << 1e12 << qint64(-1);
        // 999999999999.995 rounds up to 100000000000000 cents, one cent past the largest, so it is
        // refused.
        QTest::newRow("medio centavo más") << 999999999999.995 << qint64(-1);
        QTest::newRow("billones por 32767") << 1e12 * 32767 << qint64(-1);
        QTest::newRow("1e17") << 1e17 << qint64(-1);
        QTest::newRow("no es número") << std::numeric_limits<double>::quiet_NaN() << qint64(-1);
    }
    void maximo()
    {
        QFETCH(double, valor);
        QFETCH(qint64, centavos);
        const std::optional<Dinero> d = DineroDentroDelMaximo(valor);
        QCOMPARE(d ? d->centavos() : -1, centavos);
        // These checks do not depend on the row and run again for each row.
        QCOMPARE(kDineroMaximo.Texto(), QString("999,999,999,999.99"));
        QCOMPARE(Dinero::Leer("999999999999.99"), std::optional<Dinero>(kDineroMaximo));
        // Printing with 15 significant digits and parsing back returns exactly the largest amount.
        QCOMPARE(Dinero::De(QString::number(kDineroMaximo.valor(), 'g', 15).toDouble()), kDineroMaximo);
    }

    // Sums of cents stay exact where sums of doubles drift.
    void sumas()
    {
        // A default Dinero starts at zero cents.
        Dinero total;
        for (int i = 0; i < 1000; ++i)
            total += Dinero::De(0.1);
        // A thousand 0.1 amounts are each 10 cents, so the total is exactly 10000 cents.
        QCOMPARE(total.centavos(), qint64(10000));
        QCOMPARE((total - Dinero::De(100)).valor(), 0.0);
        // Subtracting equal amounts gives positive zero, never -0.0.
        QVERIFY(!std::signbit((Dinero::De(0.01) - Dinero::De(0.01)).valor()));
    }
};

QTEST_GUILESS_MAIN(TstCentavos)
#include "tst_centavos.moc"
