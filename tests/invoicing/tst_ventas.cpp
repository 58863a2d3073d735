/*
 * Tests the sales window fVentas against a fresh test store. Each slot opens the store, signs in
 * with firmar, seeds articles and NCF ranges, and drives the window through its boxes and buttons.
 * It then compares the stored rows in Ventas, Detalles_FacVen, Kardex, Fact_xCobrar and ncfs, the
 * company counters, and the messages msgtest captured. Cash counting is stubbed through
 * fRecibirDinero::alMostrar or pagarContando, and store writes can be made to throw through
 * ado::Connection::setWriteHook. The tests also change the globals gModoFormulario, gConexion and
 * gCodigoEmp to play other workstations. PROCESOS_MAIN lets the same executable run as a child
 * that executes Ventas, which concurrencia starts four times.
 */
#include "Facturacion.h"
#include "ListView.h"
#include "fCompras.h"
#include "mFuncionesCajas.h"
#include "mNumeracionNCF.h"
#include "msgbox.h"

#include <QApplication>
#include <QProcess>
#include <QSet>
#include <QtTest>
#include <memory>

using namespace fac;

namespace {

// A new sale on the company's next number, as the list opens it.
std::unique_ptr<fVentas> nueva() { return fac::nueva<fVentas>(gModoFormulario); }

// An apply refused with mensaje alone, before the cash is counted, the
// store as it was. A failed check here fails the running test; the caller
// stops on QTest::currentTestFailed().
void rechazada(fVentas& w, const teststore::Target& t, const QStringList& antes, const int& cobros, const QString& mensaje)
{
    // Empties the captured messages, so texts() holds only what this apply raises.
    msgtest::clear();
    QVERIFY(!w.bAplicar_Click());
    QCOMPARE(msgtest::texts(), QStringList{mensaje});
    // cobros is the caller's counter, raised by its cash stub; still 0 means the refusal came
    // before the cash window opened.
    QCOMPARE(cobros, 0);
    // The dump taken by the caller before the apply must match, so nothing was written.
    QCOMPARE(volcado(t), antes);
}

// A child process: veces sales of one unit of C1 with the first NCF range,
// applied again as a clerk would until each is stored.
int Ventas(const QStringList& args)
{
    // The store target comes from the arguments the parent passed. Argument 6 is the count from
    // concurrencia's lambda; if it is absent, toInt gives 0 and the loop stores nothing.
    const teststore::Target t = procesos::DestinoDeArgumentos(args);
    const int veces = args.value(6).toInt();
    // Captures messages, so no box waits for a clerk in a child process.
    msgtest::install();
    // Each child opens its own Conexion on the shared store, so the children compete as separate
    // workstations.
    teststore::openOn(Conexion(), t);
    firmar();
    pagarCon();
    for (int i = 0; i < veces; ++i) {
        auto w = nueva();
        linea(*w, "C1");
        // Puts range 1 back only when the combo has left it or the NCF box is empty. It is handed
        // to AplicarInsistiendo as the step that restores the first range between attempts.
        const auto primerRango = [&w] {
            if (w->ComboNcf->currentIndex() != 1 || caja(*w, enc::Ncf).isEmpty())
                elegirNcf(*w, 1);
        };
        // A nonzero result ends the child at once with that code, and the remaining sales are not
        // tried.
        if (const int r = AplicarInsistiendo(*w, primerRango))
            return r;
    }
    return 0;
}

}  // namespace

// Each private slot is a Qt Test case. A slot ending in _data supplies rows to the slot of the
// same name, which reads them with QFETCH.
class TstVentas : public PruebaConCobro {
    Q_OBJECT
private slots:
    void cleanup()
    {
        // The write hook is cleared before the base cleanup, so a hook left by
        // otraEstacionGanaElPrimerIntento cannot throw in later writes.
        ado::Connection::setWriteHook({});
        PruebaConCobro::cleanup();
    }

    // A cash sale with an NCF: header, lines, Kardex, stock and both
    // counters as stored, no payment row; the window shows it applied.
    void ventaContado()
    {
        TESTSTORE_OPEN_FRESH(t);
        firmar();
        // With the stored counter at 41, the window proposes 42, which is stored + 1.
        teststore::execRaw(t, "UPDATE empresas SET consecutivo_venta = 41 WHERE codigo_emp = 1");
        articulo(t, "A1", 10, 100, 90, 80, 18, 60);
        articulo(t, "B2", 5, 50, 45, 40, 18, 30);
        // Range B01 runs from 1 to 500 with 39 used, so choosing it shows 40, padded to eight
        // digits after the prefix.
        const int id = rango(t, "Consumidor final", "B01", 1, 500, 39);
        auto w = nueva();
        QCOMPARE(caja(*w, enc::Numero), QString("42"));
        QCOMPARE(caja(*w, enc::Estado), QString("Nuevo"));
        // A new sale starts on "Manual" with no NCF until a range is chosen.
        QCOMPARE(w->ComboNcf->currentText(), QString("Manual"));
        elegirNcf(*w, 1);
        QCOMPARE(caja(*w, enc::Ncf), QString("B0100000040"));

        linea(*w, "A1", "3", 1);  // 3 at 90 with 18%: 318.6 -> 319
        linea(*w, "B2", "2");     // 2 at 50 with 18%: 118
        QCOMPARE(w->lvwFactura->count(), 2);
        QCOMPARE(w->lvwFactura->text(1), QString("B2"));
        QCOMPARE(w->lvwFactura->subItem(2, 5), QString("319"));
        // The net is 3 × 90 + 2 × 50 = 270 + 100 = 370, and the total is 370 + 67 = 437, the same
        // as the line subtotals 319 + 118.
        QCOMPARE(caja(*w, enc::ValorNeto), QString("370"));
        QCOMPARE(caja(*w, enc::ImpuestoTotal), QString("67"));  // round(18) then round(18 + 48.6)
        QCOMPARE(caja(*w, enc::Total), QString("437"));
        // Paying the whole total leaves a balance of 0, so the sale is stored as CONTADO and
        // "Cancelada" with no Fact_xCobrar row.
        escribir(*w, enc::Abono, "437");
        QCOMPARE(caja(*w, enc::Saldo), QString("0"));
        msgtest::clear();
        QVERIFY(w->bAplicar_Click());
        QVERIFY(msgtest::calls().isEmpty());

        const auto v = teststore::rowsRaw(t, "SELECT codigo_fac, codigo_cli, forma_pago, valor_neto, impuesto_total, abono, saldo, "
                                             "total, Estado, codigo_emp, codigo_usu, ncf FROM Ventas");
        QCOMPARE(v.size(), 1);
        COMPARE_ROW(v[0], {{"codigo_fac", 42},
                           {"codigo_cli", "0"},
                           {"forma_pago", "CONTADO"},
                           {"valor_neto", 370.0},
                           {"impuesto_total", 67.0},
                           {"abono", 437.0},
                           {"saldo", 0.0},
                           {"total", 437.0},
                           {"Estado", "Cancelada"},
                           {"ncf", "B0100000040"}});
        const auto d = teststore::rowsRaw(t, "SELECT codigo_art, cantidad, valor_unitario, impuesto, SubTotal, precio_compra_det, "
                                             "codigo_emp FROM Detalles_FacVen ORDER BY codigo_art");
        QCOMPARE(d.size(), 2);
        // precio_compra_det takes the article's last seeded value, 60, as the cost at the moment
        // of sale.
        COMPARE_ROW(d[0],
                    {{"codigo_art", "A1"}, {"cantidad", 3}, {"valor_unitario", 90.0}, {"SubTotal", 319.0}, {"precio_compra_det", 60.0}});
        QCOMPARE(d[1]["cantidad"].toInt(), 2);
        // The stock is 10 − 3 for A1 and 5 − 2 for B2.
        QCOMPARE(stock(t, "A1"), 7);
        QCOMPARE(stock(t, "B2"), 3);
        // For a sale the Kardex row keeps the entering units as the text "-", and saldo is the
        // stock left after it.
        const auto k = teststore::rowsRaw(t, "SELECT concepto, unidades_entrantes, unidades_salientes, saldo, precio_compra FROM Kardex "
                                             "WHERE codigo_art = 'A1'");
        QCOMPARE(k.size(), 1);
        COMPARE_ROW(k[0],
                    {{"concepto", "Factura De Venta 42"}, {"unidades_entrantes", "-"}, {"unidades_salientes", "3"}, {"saldo", 7}});
        QCOMPARE(filas(t, "Fact_xCobrar"), 0);
        // The company counter stores the number used, 42, and the range's counter stores the NCF
        // number used, 40.
        QCOMPARE(consecutivo(t, "consecutivo_venta").toInt(), 42);
        QCOMPARE(teststore::scalarRaw(t, QString("SELECT consecutivo FROM ncfs WHERE ID = %1").arg(id)).toInt(), 40);

        // After a successful apply, apply and accept are disabled, annul is shown and cancel reads
        // "Cerrar".
        QVERIFY(!w->bAplicar->isEnabled());
        QVERIFY(!w->bAceptar->isEnabled());
        QVERIFY(!w->bAnular->isHidden());
        QCOMPARE(w->bCancelar->text(), QString("Cerrar"));
        QVERIFY(!w->txtDetalle[1]->isEnabled());
        // Only the notes stay editable.
        QVERIFY(static_cast<QLineEdit*>(w->txt[enc::Numero])->isReadOnly());
        QVERIFY(static_cast<QLineEdit*>(w->txt[enc::Abono])->isReadOnly());
        QVERIFY(!static_cast<QPlainTextEdit*>(w->txt[enc::Notas])->isReadOnly());
        // Applying again is refused and stores nothing.
        QVERIFY(!w->bAplicar_Click());
        QCOMPARE(filas(t, "Ventas"), 1);
    }

    // The counters: proposed as stored + 1, stored with the number used.
    void consecutivos()
    {
        TESTSTORE_OPEN_FRESH(t);
        firmar();
        articulo(t, "Q", 10, 25, 25, 25, 18, 10);
        // With no WHERE clause this sets both counters for every company row.
        teststore::execRaw(t, "UPDATE empresas SET consecutivo_venta = 100, consecutivo_compra = 7");
        // ObtenerConsecutivo returns the stored value + 1 as a double.
        QCOMPARE(ObtenerConsecutivo("consecutivo_venta"), 101.0);
        QCOMPARE(ObtenerConsecutivo("consecutivo_compra"), 8.0);
        auto w = nueva();
        // A typed number replaces the proposed 101, and the stored counter then follows the number
        // actually used: 150, not 101.
        escribir(*w, enc::Numero, "150");
        linea(*w, "Q");
        // Q costs 25 at 18%, for a total of 29 (see lineasIguales), so 29 pays it in full.
        escribir(*w, enc::Abono, "29");
        QVERIFY(w->bAplicar_Click());
        QCOMPARE(consecutivo(t, "consecutivo_venta").toInt(), 150);
        QCOMPARE(ObtenerConsecutivo("consecutivo_venta"), 151.0);
        // The counter is written directly, and the call returns true when the company row exists.
        QVERIFY(ActualizarConsecutivo("consecutivo_compra", 9));
        QCOMPARE(consecutivo(t, "consecutivo_compra").toInt(), 9);
        const int id = rango(t, "Final", "A0100100101", 1, 10, 0);
        // With 0 used, the next NCF is the prefix followed by 00000001; an id with no range gives
        // an empty string.
        QCOMPARE(GenerarNCF("consecutivo", qint16(id)), QString("A010010010100000001"));
        QVERIFY(GenerarNCF("consecutivo", qint16(id + 1)).isEmpty());
        // Updating an existing range succeeds; an id with no range returns false.
        QVERIFY(ActualizarConsecutivoNCF("consecutivo", 3, qint16(id)));
        QVERIFY(!ActualizarConsecutivoNCF("consecutivo", 3, qint16(id + 1)));
        gCodigoEmp = "5";  // a company without its row
        QCOMPARE(ObtenerConsecutivo("consecutivo_venta"), 1.0);  // max() of no row is Null
        QVERIFY(!ActualizarConsecutivo("consecutivo_venta", 3));
        // None of these helpers raised a message, even on the failing cases.
        QVERIFY(msgtest::calls().isEmpty());
    }

    // Credit sales: the first payment, 0 without down payment.
    void ventaCredito_data()
    {
        QTest::addColumn<QString>("abono");
        QTest::addColumn<double>("pagado");
        QTest::addColumn<double>("saldo");
        QTest::addColumn<QString>("pregunta");
        QTest::addColumn<QString>("monto");
        // With no down payment the question and the cash window both show "000", and the whole 147
        // stays as the balance; 50 leaves 147 − 50 = 97.
        QTest::newRow("sin abono") << "" << 0.0 << 147.0 << "Es correcto el abono a la factura por $ 000 ?" << "000";
        QTest::newRow("abono 50") << "50" << 50.0 << 97.0 << "Es correcto el abono a la factura por $ 50 ?" << "50";
    }
    void ventaCredito()
    {
        QFETCH(QString, abono);
        QFETCH(double, pagado);
        QFETCH(double, saldo);
        QFETCH(QString, pregunta);
        QFETCH(QString, monto);
        TESTSTORE_OPEN_FRESH(t);
        firmar();
        articulo(t, "P", 10, 50, 50, 50, 18, 20);
        articulo(t, "Q", 10, 25, 25, 25, 18, 10);
        auto w = nueva();
        SetBoxText(w->txt[enc::Tercero], "0");
        // Index 1 of cb3, applied through its click handler, is what makes the sale store
        // forma_pago CREDITO below.
        w->cb3->setCurrentIndex(1);
        w->cb3_Click();
        linea(*w, "Q");
        // The net is 25 + 2 × 50 = 125.
        linea(*w, "P", "2");
        QCOMPARE(caja(*w, enc::Total), QString("147"));  // net 125, tax round(18 + 4.5) = 22
        if (!abono.isEmpty())
            escribir(*w, enc::Abono, abono);
        QString montoVisto;
        // The cash stub records the amount the cash window asks for, enters 500 and closes.
        // montoVisto shows that only the down payment is collected, not the total.
        fRecibirDinero::alMostrar = [&](fRecibirDinero& d) {
            montoVisto = d.tTotal->text();
            d.tEfectivo->setText("500");
            d.bCerrar->click();
        };
        msgtest::clear();
        QVERIFY(w->bAplicar_Click());
        QCOMPARE(msgtest::texts(), QStringList{pregunta});
        QCOMPARE(montoVisto, monto);
        const auto v = teststore::rowsRaw(t, "SELECT Estado, saldo, forma_pago FROM Ventas");
        QCOMPARE(v[0]["Estado"].toString(), QString("Sin Cancelar"));
        QCOMPARE(v[0]["saldo"].toDouble(), saldo);
        QCOMPARE(v[0]["forma_pago"].toString(), QString("CREDITO"));
        // Even a 0 down payment stores one payment row: invoice 1, payment 1, today's date.
        const auto a = teststore::rowsRaw(t, "SELECT codigo_fac, num_abono, valor_abono, fecha_abono, codigo_emp FROM Fact_xCobrar");
        QCOMPARE(a.size(), 1);
        QCOMPARE(a[0]["codigo_fac"].toInt(), 1);
        QCOMPARE(a[0]["num_abono"].toInt(), 1);
        QCOMPARE(a[0]["valor_abono"].toDouble(), pagado);
        QCOMPARE(a[0]["fecha_abono"].toDate(), QDate::currentDate());
        QCOMPARE(a[0]["codigo_emp"].toInt(), 1);
    }

    // Two identical lines: each subtotal rounds up (29.5 -> 30), the running
    // tax does not (4.5 -> 4, 8.5 -> 8), so the total is 58, not 60.
    void lineasIguales()
    {
        TESTSTORE_OPEN_FRESH(t);
        firmar();
        articulo(t, "Q", 10, 25, 25, 25, 18, 10);
        auto w = nueva();
        // In POS mode, each code typed followed by a focus loss adds a line of its own, so the
        // same article twice gives two lines.
        w->optModoPOS->setChecked(true);
        for (int i = 0; i < 2; ++i) {
            w->txtDetalle[1]->setEditText("Q");
            w->txtDetalle1_LostFocus();
        }
        QCOMPARE(w->lvwFactura->count(), 2);
        QCOMPARE(w->lvwFactura->subItem(1, 5), QString("30"));
        QCOMPARE(w->lvwFactura->subItem(2, 5), QString("30"));
        QCOMPARE(caja(*w, enc::ValorNeto), QString("50"));
        QCOMPARE(caja(*w, enc::ImpuestoTotal), QString("8"));
        QCOMPARE(caja(*w, enc::Total), QString("58"));
        escribir(*w, enc::Abono, "58");
        QVERIFY(w->bAplicar_Click());
        QCOMPARE(teststore::scalarRaw(t, "SELECT total FROM Ventas").toDouble(), 58.0);
        // Stored line subtotals add up to 60 while the header total stays 58; the two are not
        // reconciled.
        QCOMPARE(teststore::scalarRaw(t, "SELECT SUM(SubTotal) FROM Detalles_FacVen").toDouble(), 60.0);
        QCOMPARE(stock(t, "Q"), 8);
    }

    // Range cases when a type is chosen: the NCF shown and the messages.
    void rangosNcf_data()
    {
        QTest::addColumn<int>("desde");
        QTest::addColumn<qint64>("hasta");
        QTest::addColumn<qint64>("actual");
        QTest::addColumn<QString>("ncf");
        QTest::addColumn<QStringList>("mensajes");
        // The warning starts when 11 or fewer remain: 50 − 38 = 12 gives none, 50 − 39 = 11 gives
        // one.
        QTest::newRow("12 restantes") << 1 << qint64(50) << qint64(38) << "B0100000039" << QStringList{};
        QTest::newRow("11 restantes") << 1 << qint64(50) << qint64(39) << "B0100000040" << QStringList{"Aviso: Solo queda(n) 11 NCF(s)"};
        QTest::newRow("el ultimo") << 1 << qint64(50) << qint64(49) << "B0100000050" << QStringList{"Aviso: Solo queda(n) 1 NCF(s)"};
        // With all 50 of 50 used, the box stays empty and the range is reported exhausted.
        QTest::newRow("agotado") << 1 << qint64(50) << qint64(50) << "" << QStringList{"NCFs agotados, favor de aumentar el rango."};
        // With 10 used in a range starting at 100, the next NCF, 11, falls below the range and is
        // refused.
        QTest::newRow("debajo") << 100 << qint64(150) << qint64(10) << ""
                                << QStringList{"El NCF creado esta por debajo del rango (100 - 150)."};
        // The next number, 100000000, has nine digits and does not fit the eight-digit field. It
        // counts as exhausted even though hasta is larger.
        QTest::newRow("ocho digitos") << 1 << qint64(999999999) << qint64(99999999) << ""
                                      << QStringList{"NCFs agotados, favor de aumentar el rango."};
    }
    void rangosNcf()
    {
        QFETCH(int, desde);
        QFETCH(qint64, hasta);
        QFETCH(qint64, actual);
        QFETCH(QString, ncf);
        QFETCH(QStringList, mensajes);
        TESTSTORE_OPEN_FRESH(t);
        firmar();
        // A range belonging to branch "2", which this window must not offer.
        rango(t, "Otra sucursal", "X01", 1, 10, 0, "2");
        rango(t, "Credito fiscal", "B01", desde, hasta, actual);
        auto w = nueva();
        QCOMPARE(w->ComboNcf->count(), 2);  // "Manual" and this branch's range
        // What the box holds while each message is on screen.
        QStringList cajaAlAvisar;
        // Records the NCF box at the moment each message is shown and answers Ok.
        msgtest::install([&](const msgtest::Call&) {
            cajaAlAvisar << caja(*w, enc::Ncf);
            return MsgResult::Ok;
        });
        elegirNcf(*w, 1);
        QCOMPARE(caja(*w, enc::Ncf), ncf);
        QCOMPARE(msgtest::texts(), mensajes);
        if (ncf.isEmpty())
            QCOMPARE(cajaAlAvisar, QStringList{QString()});
        // Choosing a range locks the box even when it is left empty.
        QVERIFY(static_cast<QLineEdit*>(w->txt[enc::Ncf])->isReadOnly());
        // Back to "Manual": free and empty; the counter never moved.
        elegirNcf(*w, 0);
        QVERIFY(caja(*w, enc::Ncf).isEmpty());
        QVERIFY(!static_cast<QLineEdit*>(w->txt[enc::Ncf])->isReadOnly());
        // Choosing a range only previews the next NCF; the stored counter moves only when a sale
        // is applied.
        QCOMPARE(teststore::scalarRaw(t, "SELECT consecutivo FROM ncfs WHERE prefijo = 'B01'").toLongLong(), actual);
    }

    // The proposed number was taken before the apply: Yes moves to the next
    // one and stops, keeping the NCF type with its next NCF; No goes on.
    // Taken while the cash is counted, the number and the range's NCF give
    // way to the next free ones and the clerk is told; no engine error in
    // any case. A number typed by hand goes back to "Manual".
    void numeroUsado()
    {
        TESTSTORE_OPEN_FRESH(t);
        firmar();
        articulo(t, "Q", 10, 25, 25, 25, 18, 10);
        rango(t, "Consumidor final", "B01", 1, 500, 0);
        // Stores a sale directly, as another workstation would, taking the given number and NCF.
        const auto otra = [&t](int numero, const QString& ncf) {
            teststore::execRaw(t, QString("INSERT INTO Ventas (codigo_fac, codigo_cli, Estado, codigo_emp, codigo_usu, ncf, total) "
                                          "VALUES (%1, '0', 'Cancelada', 1, '1', '%2', 5)")
                                      .arg(numero)
                                      .arg(ncf));
        };
        const QString pregunta = "El número de factura %1  ya esta registrado en el inventario, Desea intentar el siguiente número disponible?";
        auto w = nueva();
        QCOMPARE(caja(*w, enc::Numero), QString("1"));
        linea(*w, "Q");
        escribir(*w, enc::Abono, "29");
        // Number 1 is taken after the window proposed it.
        otra(1, "");
        // Answering No continues the apply: the sale is saved under the next free number, 2, and
        // the clerk is told afterwards.
        msgtest::install([](const msgtest::Call&) { return MsgResult::No; });
        QVERIFY(w->bAplicar_Click());
        QCOMPARE(msgtest::texts(), (QStringList{pregunta.arg(1), "Otra estación de trabajo tomó lo propuesto: la factura se guardó con el número 2."}));
        QCOMPARE(caja(*w, enc::Numero), QString("2"));
        QCOMPARE(teststore::scalarRaw(t, "SELECT COUNT(*) FROM Detalles_FacVen WHERE codigo_fac = 2").toInt(), 1);

        // The counter now holds 2, so the new window proposes 3.
        auto w2 = nueva();
        QCOMPARE(caja(*w2, enc::Numero), QString("3"));
        linea(*w2, "Q");
        escribir(*w2, enc::Abono, "29");
        elegirNcf(*w2, 1);
        otra(3, "");
        const QStringList antes = volcado(t);
        // The default handler gives the answer that moves to the next number and stops. The apply
        // returns false, proposes 4 and keeps range 1 with B0100000001, and the store is left
        // unchanged.
        msgtest::install();
        QVERIFY(!w2->bAplicar_Click());
        QCOMPARE(msgtest::texts(), QStringList{pregunta.arg(3)});
        QCOMPARE(msgtest::calls()[0].title, QString("Factura de Venta"));
        QCOMPARE(caja(*w2, enc::Numero), QString("4"));
        QCOMPARE(w2->ComboNcf->currentText(), QString("Consumidor final"));
        QCOMPARE(caja(*w2, enc::Ncf), QString("B0100000001"));
        QCOMPARE(volcado(t), antes);

        // A number the clerk types resets the type; chosen again, it
        // proposes the same NCF.
        escribir(*w2, enc::Numero, "40");
        QCOMPARE(w2->ComboNcf->currentText(), QString("Manual"));
        QVERIFY(caja(*w2, enc::Ncf).isEmpty());
        escribir(*w2, enc::Numero, "4");
        elegirNcf(*w2, 1);
        // The range counter never moved, so the same NCF is proposed again.
        QCOMPARE(caja(*w2, enc::Ncf), QString("B0100000001"));
        // While the cash is being counted, another station takes number 4 with B0100000001 and
        // moves the range counter to 1. The stub then pays exactly the total.
        fRecibirDinero::alMostrar = [&](fRecibirDinero& d) {
            otra(4, "B0100000001");
            teststore::execRaw(t, "UPDATE ncfs SET consecutivo = 1");
            d.tEfectivo->setText(d.tTotal->text());
            d.bCerrar->click();
        };
        msgtest::clear();
        QVERIFY(w2->bAplicar_Click());
        // A single notice reports both replacements: number 5 and NCF B0100000002.
        QCOMPARE(msgtest::texts(), QStringList{"Otra estación de trabajo tomó lo propuesto: la factura se guardó con el número 5 y el NCF B0100000002."});
        QCOMPARE(caja(*w2, enc::Numero), QString("5"));
        QCOMPARE(caja(*w2, enc::Ncf), QString("B0100000002"));
        QCOMPARE(w2->numeroGuardado(), QString("5"));
        QCOMPARE(teststore::scalarRaw(t, "SELECT ncf FROM Ventas WHERE codigo_fac = 5").toString(), QString("B0100000002"));
        QCOMPARE(teststore::scalarRaw(t, "SELECT COUNT(*) FROM Kardex WHERE concepto = 'Factura De Venta 5'").toInt(), 1);
        QCOMPARE(consecutivo(t, "consecutivo_venta").toInt(), 5);
        QCOMPARE(teststore::scalarRaw(t, "SELECT consecutivo FROM ncfs").toInt(), 2);
    }

    // Two workstations on their own connections: the other one stores
    // invoice 1 with the NCF this one shows. Yes to the used-number question
    // keeps the NCF type and proposes its next NCF, which the sale is then
    // stored with.
    void numeroTomadoConservaElNcf()
    {
        TESTSTORE_OPEN_FRESH(t);
        firmar();
        articulo(t, "Q", 10, 25, 25, 25, 18, 10);
        rango(t, "Consumidor final", "B01", 1, 500, 0);
        // Builds a sale ready to apply: one Q line, range 1, and the exact total paid.
        const auto venta = [] {
            auto w = nueva();
            linea(*w, "Q");
            elegirNcf(*w, 1);
            escribir(*w, enc::Abono, caja(*w, enc::Total));
            return w;
        };
        auto w = venta();
        QCOMPARE(caja(*w, enc::Ncf), QString("B0100000001"));

        // The test's own connection is kept so it can be put back after the other workstation's
        // apply.
        const std::shared_ptr<ado::Connection> propia = gConexion;
        // A second connection on the same store plays the other workstation, and the second window
        // applies through it.
        gConexion = std::make_shared<ado::Connection>();
        teststore::openOn(*gConexion, t);
        QVERIFY(venta()->bAplicar_Click());
        gConexion = propia;
        // The other workstation's window ran in this process: the shared
        // mode back to this one's.
        gModoFormulario = w->modo();
        QCOMPARE(teststore::scalarRaw(t, "SELECT ncf FROM Ventas WHERE codigo_fac = 1").toString(), QString("B0100000001"));

        msgtest::clear();
        // The question is answered Yes, so the apply stops. Number 2 is proposed with the range
        // kept, now offering B0100000002.
        QVERIFY(!w->bAplicar_Click());
        QCOMPARE(msgtest::texts(), QStringList{"El número de factura 1  ya esta registrado en el inventario, Desea intentar el "
                                               "siguiente número disponible?"});
        QCOMPARE(caja(*w, enc::Numero), QString("2"));
        QCOMPARE(w->ComboNcf->currentText(), QString("Consumidor final"));
        QCOMPARE(caja(*w, enc::Ncf), QString("B0100000002"));
        msgtest::clear();
        // The second apply needs no question and stores invoice 2 with that NCF; the range counter
        // ends at 2.
        QVERIFY(w->bAplicar_Click());
        QCOMPARE(msgtest::texts(), QStringList());
        QCOMPARE(teststore::queryRaw(t, "SELECT codigo_fac, ncf FROM Ventas ORDER BY codigo_fac"),
                 (QList<QVariantList>{{1, "B0100000001"}, {2, "B0100000002"}}));
        QCOMPARE(teststore::scalarRaw(t, "SELECT consecutivo FROM ncfs").toInt(), 2);
    }

    // Refusals before anything is written.
    void rechazos()
    {
        TESTSTORE_OPEN_FRESH(t);
        firmar();
        articulo(t, "Q", 10, 25, 25, 25, 18, 10);
        auto w = nueva();
        const QStringList antes = volcado(t);
        // Only the first message is compared; value(0) gives an empty string if no message
        // appeared.
        auto intenta = [&](const QString& mensaje) {
            msgtest::clear();
            QVERIFY(!w->bAplicar_Click());
            QCOMPARE(msgtest::texts().value(0), mensaje);
            QCOMPARE(volcado(t), antes);
        };
        // An invoice with no lines is refused.
        intenta("Ingrese los artículos de la factura");

        // A code the look-up did not find, with the row of another article.
        w->bAdicionarArticulo->click();
        w->txtDetalle[1]->setEditText("Q");
        // The typed code replaces Q. Since the look-up found nothing, the update below is refused
        // and no line is added.
        w->txtDetalle[1]->setEditText("NOEXISTE");
        msgtest::clear();
        w->bActualizarArticulo->click();
        QCOMPARE(msgtest::texts(), QStringList{"Ingrese Código del articulo y Cantidad"});
        QCOMPARE(w->lvwFactura->count(), 0);
        // While a line is being entered.
        intenta("Termine de adicionar o editar el artículo (Actualizar u Omitir) antes de aplicar la factura");
        w->bOmitir->click();

        linea(*w, "Q");
        QCOMPARE(w->lvwFactura->count(), 1);
        const QString dinero = "El descuento y el abono deben ser cantidades positivas escritas con punto decimal y a lo sumo dos decimales";
        // Each is refused: a negative value, a comma decimal, letters, and two decimal points.
        for (const char* mal : {"-5", "1,5", "5a", "1.2.3"}) {
            escribir(*w, enc::Abono, mal);
            intenta(dinero);
        }
        // "000" is an accepted zero, so the refusal below comes from the discount alone.
        escribir(*w, enc::Abono, "000");
        escribir(*w, enc::Descuento, "-1");
        intenta(dinero);
        escribir(*w, enc::Descuento, "000");
        // Paying 30 against a total of 29 would leave a negative balance.
        escribir(*w, enc::Abono, "30");
        intenta("El saldo no puede dar resultados negativos");
        // A third decimal is no amount of money.
        escribir(*w, enc::Abono, "28.999");
        intenta(dinero);
        escribir(*w, enc::Abono, "29");
        // An invoice number that is not all digits is refused.
        escribir(*w, enc::Numero, "1x");
        intenta("Verifique el Código de la factura");
        escribir(*w, enc::Numero, "1");
        msgtest::clear();
        // With every box valid, the sale is applied in full payment with no message and no payment
        // row.
        QVERIFY(w->bAplicar_Click());
        QVERIFY(msgtest::calls().isEmpty());
        QCOMPARE(teststore::scalarRaw(t, "SELECT Estado FROM Ventas").toString(), QString("Cancelada"));
        QCOMPARE(filas(t, "Fact_xCobrar"), 0);
    }

    // Another workstation (another node of a cluster) won the same rows at
    // the first run: the apply runs again and the clerk sees nothing.
    void otraEstacionGanaElPrimerIntento_data()
    {
        QTest::addColumn<int>("escritura");
        // One row per write position, so the failure hits each of the first six writes of the
        // apply in turn.
        for (int k : {1, 2, 3, 4, 5, 6})
            QTest::newRow(qPrintable(QString("en la escritura %1").arg(k))) << k;
    }
    void otraEstacionGanaElPrimerIntento()
    {
        QFETCH(int, escritura);
        TESTSTORE_OPEN_FRESH(t);
        firmar();
        articulo(t, "Q", 10, 25, 25, 25, 18, 10);
        auto w = nueva();
        linea(*w, "Q", "2");
        escribir(*w, enc::Abono, caja(*w, enc::Total));
        int cobros = 0, escrituras = 0;
        pagarContando(cobros);
        // Counts every write through the connection and throws a Busy ado::Error on the chosen one
        // only. The counter passes that position afterwards, so the rerun succeeds.
        ado::Connection::setWriteHook([&](const QString&) {
            if (++escrituras == escritura)
                throw ado::Error{1213, QStringLiteral("Deadlock found when trying to get lock"), ado::Fault::Busy};
        });
        msgtest::clear();
        QVERIFY(w->bAplicar_Click());
        QCOMPARE(msgtest::texts(), QStringList());
        // The cash is counted once, even though the writes ran twice.
        QCOMPARE(cobros, 1);
        // One row each in Ventas, Detalles_FacVen and Kardex: the failed first run left nothing
        // behind.
        QCOMPARE(filas(t, "Ventas") + filas(t, "Detalles_FacVen") + filas(t, "Kardex"), 3);
        QCOMPARE(stock(t, "Q"), 8);
        QCOMPARE(consecutivo(t, "consecutivo_venta").toInt(), caja(*w, enc::Numero).toInt());
    }

    // The list's "Salir" sets the shared mode to 3 while the sale is open:
    // no cash is asked for and nothing is stored until it is 2 again.
    void modoCompartidoCambiado()
    {
        TESTSTORE_OPEN_FRESH(t);
        firmar();
        articulo(t, "Q", 10, 25, 25, 25, 18, 10);
        auto w = nueva();
        linea(*w, "Q");
        escribir(*w, enc::Abono, "29");
        // Set here as the list's "Salir" would set it while the sale is still open.
        gModoFormulario = 3;
        int cobros = 0;
        pagarContando(cobros);
        const QStringList antes = volcado(t);
        rechazada(*w, t, antes, cobros,
                  "La ventana ya no está ingresando una factura nueva; abra una factura nueva desde el listado de ventas");
        // A failed check inside rechazada returns only from that helper, so the test has to stop
        // here itself.
        if (QTest::currentTestFailed())
            return;
        gModoFormulario = 2;
        QVERIFY(w->bAplicar_Click());
        QCOMPARE(cobros, 1);
        QCOMPARE(filas(t, "Detalles_FacVen"), 1);
    }

    // What the program fills in cannot be typed over in either window, and
    // a party, user or date the store would refuse is refused before the
    // cash is counted.
    void cajasBloqueadas()
    {
        TESTSTORE_OPEN_FRESH(t);
        firmar();
        articulo(t, "Q", 10, 25, 25, 25, 18, 10);
        // The purchase window is opened in its own shared mode so both windows can be checked side
        // by side.
        auto c = fac::nueva<fCompras>(gModoCompras);
        auto w = nueva();
        // Both windows are checked through their common base fFacturaBase.
        for (fFacturaBase* f : {static_cast<fFacturaBase*>(w.get()), static_cast<fFacturaBase*>(c.get())}) {
            for (int i = 0; i < 16; ++i) {
                // Boxes that are not QLineEdit give null here and pass unchecked. Of the rest,
                // only indexes 3, 4, 5, 8, 9, 11, 13 and 14 must be read-only.
                auto* e = qobject_cast<QLineEdit*>(f->txt[i]);
                const bool bloqueada = QList<int>{3, 4, 5, 8, 9, 11, 13, 14}.contains(i);
                QVERIFY2(!e || e->isReadOnly() == bloqueada, qPrintable(f->objectName() + " txt" + QString::number(i)));
            }
            // Keystrokes do not change the locked user box; it keeps "1".
            QTest::keyClicks(f->txt[enc::Usuario], "17");
            QCOMPARE(caja(*f, enc::Usuario), QString("1"));
        }

        linea(*w, "Q");
        escribir(*w, enc::Abono, "29");
        int cobros = 0;
        pagarContando(cobros);
        const QStringList antes = volcado(t);
        // Each case writes a value the store would refuse, expects its own refusal with the cash
        // untouched, and then restores the box.
        const std::pair<enc::Columna, const char*> casos[] = {
            {enc::Tercero, "El cliente NOEXISTE no está registrado; elíjalo de la lista de búsqueda"},
            {enc::Usuario, "El usuario NOEXISTE no está registrado en la empresa 1"},
            {enc::Fecha, "Ingrese una fecha válida"},
            {enc::Vencimiento, "Ingrese una fecha válida"},
        };
        for (const auto& [i, mensaje] : casos) {
            const QString antesCaja = caja(*w, i);
            escribir(*w, i, "NOEXISTE");
            rechazada(*w, t, antes, cobros, mensaje);
            if (QTest::currentTestFailed())
                return;
            // The box is restored so the next case fails for its own reason only.
            escribir(*w, i, antesCaja);
        }
        QVERIFY(w->bAplicar_Click());
        QCOMPARE(cobros, 1);
        // Applied: no line can be added, edited or removed any more.
        for (QPushButton* b : {w->bAdicionarArticulo, w->bEditarArticulo, w->bEliminarArticulo})
            QVERIFY(!b->isEnabled());
    }

    // Another workstation stored the NCF meanwhile: the sale takes the
    // range's next one and the clerk is told. A typed NCF that an invoice
    // holds is refused before the cash is counted.
    void ncfTomadoPorOtro()
    {
        TESTSTORE_OPEN_FRESH(t);
        firmar();
        articulo(t, "Q", 10, 25, 25, 25, 18, 10);
        // With 7 used, the window offers B0100000008.
        rango(t, "Consumidor final", "B01", 1, 500, 7);
        auto w = nueva();
        linea(*w, "Q");
        escribir(*w, enc::Abono, "29");
        elegirNcf(*w, 1);
        QCOMPARE(caja(*w, enc::Ncf), QString("B0100000008"));
        // Another station stores that NCF and moves the counter to 8 before this apply.
        teststore::execRaw(t, "INSERT INTO Ventas (codigo_fac, codigo_cli, Estado, codigo_emp, codigo_usu, ncf, total) "
                              "VALUES (90, '0', 'Cancelada', 1, '1', 'B0100000008', 5)");
        teststore::execRaw(t, "UPDATE ncfs SET consecutivo = 8");
        msgtest::clear();
        // The sale takes the range's next NCF, 9, and tells the clerk; the counter ends at 9.
        QVERIFY(w->bAplicar_Click());
        QCOMPARE(msgtest::texts(), QStringList{"Otra estación de trabajo tomó lo propuesto: la factura se guardó con el NCF B0100000009."});
        QCOMPARE(caja(*w, enc::Ncf), QString("B0100000009"));
        QCOMPARE(teststore::scalarRaw(t, "SELECT ncf FROM Ventas WHERE codigo_fac = 1").toString(), QString("B0100000009"));
        QCOMPARE(teststore::scalarRaw(t, "SELECT consecutivo FROM ncfs").toInt(), 9);

        auto w2 = nueva();
        linea(*w2, "Q");
        escribir(*w2, enc::Abono, "29");
        // Typed in lower case on a "Manual" window, it is still matched against the stored
        // B0100000009 and refused. The message quotes it as typed.
        escribir(*w2, enc::Ncf, "b0100000009");
        int cobros = 0;
        fRecibirDinero::alMostrar = [&](fRecibirDinero&) { ++cobros; };
        const QStringList antes = volcado(t);
        rechazada(*w2, t, antes, cobros, "El NCF b0100000009 ya está registrado en otra factura; la factura no se guardó.");
    }

    // Viewing and annulling: stock back once, on the stored number, with the
    // notes; a second annulment is refused.
    void anulacion()
    {
        TESTSTORE_OPEN_FRESH(t);
        firmar();
        articulo(t, "A1", 10, 100, 90, 80, 18, 60);
        articulo(t, "B2", 5, 50, 45, 40, 18, 30);
        {
            // This window is destroyed before the invoice is viewed in a new one.
            auto w = nueva();
            linea(*w, "A1", "3");
            linea(*w, "B2", "2");
            // 100 is less than the total, so the sale is stored "Sin Cancelar".
            escribir(*w, enc::Abono, "100");
            QVERIFY(w->bAplicar_Click());
        }
        QCOMPARE(stock(t, "A1"), 7);
        // Built directly rather than through nueva. MostrarFactura loads invoice 1 and puts both
        // the window and the shared mode in 3.
        auto w = std::make_unique<fVentas>();
        w->MostrarFactura("1");
        QCOMPARE(w->modo(), 3);
        QCOMPARE(gModoFormulario, 3);
        QCOMPARE(caja(*w, enc::Estado), QString("Sin Cancelar"));
        QCOMPARE(w->lvwFactura->count(), 2);
        QVERIFY(!w->fraArticulo->isEnabled());
        QVERIFY(!w->bAplicar->isEnabled());
        QVERIFY(w->bAnular->isEnabled());
        QCOMPARE(caja(*w, enc::Total), teststore::scalarRaw(t, "SELECT total FROM Ventas").toString());

        // Text typed into box 0 afterwards does not choose the invoice.
        escribir(*w, enc::Numero, "777");
        escribir(*w, enc::Notas, "DEVUELTO POR EL CLIENTE");
        msgtest::install(noAnotar);
        QVERIFY(w->bAnular_Click());
        // Two messages appear, and the second carries the window title.
        QCOMPARE(msgtest::calls().size(), 2);
        QCOMPARE(msgtest::calls()[1].title, QString("Factura de Venta"));
        QCOMPARE(teststore::scalarRaw(t, "SELECT Estado FROM Ventas WHERE codigo_fac = 1").toString(), QString("Anulada"));
        QCOMPARE(teststore::scalarRaw(t, "SELECT notas FROM Ventas WHERE codigo_fac = 1").toString(), QString("DEVUELTO POR EL CLIENTE"));
        // Annulling puts back the units sold: 7 + 3 and 3 + 2.
        QCOMPARE(stock(t, "A1"), 10);
        QCOMPARE(stock(t, "B2"), 5);
        // A Kardex row records the return of 3 units at the cost stored with the sale.
        QCOMPARE(teststore::scalarRaw(t, "SELECT COUNT(*) FROM Kardex WHERE concepto = 'Factura De Venta Anulada 1' "
                                         "AND unidades_entrantes = '3' AND precio_compra = 60").toInt(), 1);
        QCOMPARE(filas(t, "Fact_xCobrar"), 1);  // payments stay
        // After annulling, the window leaves mode 3 and annul is disabled.
        QCOMPARE(w->modo(), 0);
        QVERIFY(!w->bAnular->isEnabled());

        // A window that loaded it before another workstation annulled it.
        teststore::execRaw(t, "UPDATE Ventas SET Estado = 'Sin Cancelar' WHERE codigo_fac = 1");
        auto w2 = std::make_unique<fVentas>();
        w2->MostrarFactura("1");
        teststore::execRaw(t, "UPDATE Ventas SET Estado = 'Anulada' WHERE codigo_fac = 1");
        const QStringList antes = volcado(t);
        msgtest::install(noAnotar);
        // The refusal comes from the stored state, not the loaded one, and the window updates its
        // Estado box to "Anulada".
        QVERIFY(!w2->bAnular_Click());
        // Refused before the questions.
        QCOMPARE(msgtest::texts(), QStringList{"La factura 1 ya estaba anulada: no se retornó nada al inventario"});
        QCOMPARE(volcado(t), antes);
        QCOMPARE(caja(*w2, enc::Estado), QString("Anulada"));
        QVERIFY(!w2->bAnular->isEnabled());
    }

    // An annulment that fails half-way returns nothing and keeps the state.
    void anulacionFallida()
    {
        TESTSTORE_OPEN_FRESH(t);
        firmar();
        articulo(t, "A1", 10, 100, 90, 80, 18, 60);
        articulo(t, "B2", 5, 50, 45, 40, 18, 30);
        {
            auto w = nueva();
            linea(*w, "A1");
            linea(*w, "B2");
            // One A1 and one B2 are paid in full, so the stored state is "Cancelada".
            escribir(*w, enc::Abono, "177");
            QVERIFY(w->bAplicar_Click());
        }
        auto w = std::make_unique<fVentas>();
        w->MostrarFactura("1");
        const QStringList antes = volcado(t);
        msgtest::install(noAnotar);
        {
            // The failure is injected on the fifth write only while this object is in scope.
            FalloEnEscritura fallo(5);  // the second line's Kardex row
            QVERIFY(!w->bAnular_Click());
        }
        QCOMPARE(msgtest::texts().last(), QString("Error en el evento Click del comando bAnular del formulario fVentas"));
        // The store matches the dump taken before, so the writes that preceded the failure were
        // not kept.
        QCOMPARE(volcado(t), antes);
        QCOMPARE(caja(*w, enc::Estado), QString("Cancelada"));
        QVERIFY(w->bAnular->isEnabled());
        // With the failure gone, the same window annuls the invoice and the stock returns to 10.
        QVERIFY(w->bAnular_Click());
        QCOMPARE(stock(t, "A1"), 10);
    }

    // Four processes, 50 sales each, one article, one NCF range.
    void concurrencia()
    {
        TESTSTORE_OPEN_FRESH(t);
        // C1 has 1000 units, enough for all 200 sales, and no tax.
        articulo(t, "C1", 1000, 10, 10, 10, 0, 5);
        rango(t, "Consumidor final", "B01", 1, 100000, 0);
        const int veces = 50;
        // Four children each run Ventas with the count as an extra argument; the last value is
        // handed to CorrerHijos.
        procesos::CorrerHijos(this, 4, "--ventas", t, [veces](int) { return QStringList{QString::number(veces)}; }, 500000);
        // If a child failed, CorrerHijos has already failed the test, so the totals are not
        // checked.
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(filas(t, "Ventas"), 4 * veces);
        // Every NCF and every invoice number is distinct across the 200 stored sales.
        QCOMPARE(teststore::scalarRaw(t, "SELECT COUNT(DISTINCT ncf) FROM Ventas").toInt(), 4 * veces);
        QCOMPARE(teststore::scalarRaw(t, "SELECT COUNT(DISTINCT codigo_fac) FROM Ventas").toInt(), 4 * veces);
        QCOMPARE(filas(t, "Detalles_FacVen"), 4 * veces);
        QCOMPARE(stock(t, "C1"), 1000 - 4 * veces);
        QCOMPARE(teststore::scalarRaw(t, "SELECT consecutivo FROM ncfs").toInt(), 4 * veces);
        // The highest NCF equals the 200th, so the range was used with no gaps.
        QCOMPARE(teststore::scalarRaw(t, "SELECT MAX(ncf) FROM Ventas").toString(), TextoNCF("B01", 4 * veces));
    }
};

// Run with "--ventas", the program executes Ventas as a child; otherwise it runs the TstVentas
// slots.
PROCESOS_MAIN(TstVentas, "--ventas", Ventas)

#include "tst_ventas.moc"
