// Removal of invoices by a range of numbers.
#include "Administracion.h"
#include "adodb.h"
#include "fRetiroRegistros.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace {

// The confirmation question the removal asks before anything goes; every run that gets past the
// privilege and key checks expects it as the first recorded message.
const QString kPregunta =
    "Esta operación es irreversible, se recomienda realizar copia de seguridad. Si continua, las Facturas eliminadas no podrán ser "
    "recuperadas. Está seguro?";
// The closing message of a removal that went through. `rango` expects it on every row, even the
// rows whose range matches no invoice.
const QString kHecho = "Se han eliminado todas las Facturas seleccionadas";

// Sales and purchases 1 to 6 of company 1 and 1 to 6 of company 2, in every
// state, each with a line and a payment.
void facturas(const teststore::Target& t)
{
    // A second company and a user for it, so the rows can check that a range typed for one company
    // leaves the other company's invoices alone.
    adm::empresa(t, 2, "NORTE");
    adm::usuario(t, 2, "1", "PEDRO");
    // The state is picked by `n % 3`. Numbers 1 and 4 get "Cancelada", 2 and 5 get "Anulada", 3
    // and 6 get "Sin Cancelar". So the range 2 to 4 takes one invoice in each state.
    const char* estados[3] = {"Sin Cancelar", "Cancelada", "Anulada"};
    // Two companies, six numbers and two kinds give 24 invoices. Each kind of each company starts
    // as "1,2,3,4,5,6".
    for (int emp : {1, 2})
        for (int n = 1; n <= 6; ++n)
            for (bool ventas : {true, false})
                adm::factura(t, ventas, emp, n, "1", estados[n % 3]);
}

// Reads the invoice numbers of one company in one table, ascending, joined by commas. After
// purchases 2 to 4 of company 1 go, "Compras" gives "1,5,6". A table with no rows for that company
// gives "", as the "otra empresa" row expects for its sales.
QString numeros(const teststore::Target& t, const QString& tabla, int emp)
{
    QStringList s;
    for (const auto& r : teststore::queryRaw(t, QString("SELECT codigo_fac FROM %1 WHERE codigo_emp = %2 ORDER BY codigo_fac").arg(tabla).arg(emp)))
        s << r[0].toString();
    return s.join(",");
}

// Boxes 0, 1 and 2 hold from, to and company. Each box's lost-focus handler is then run in that
// order, as if the clerk had left each box. That handler is what enables the removal buttons, as
// `cajas` shows.
void llenar(fRetiroRegistros& w, const QString& desde, const QString& hasta, const QString& empresa)
{
    w.tEliminarFactura[0]->setText(desde);
    w.tEliminarFactura[1]->setText(hasta);
    w.tEliminarFactura[2]->setText(empresa);
    // The handler is called directly instead of moving focus, so the form never has to be shown.
    for (int i = 0; i < 3; ++i)
        w.tEliminarFactura_LostFocus(i);
}

}  // namespace

// Drives `fRetiroRegistros` on a fresh store for each row. Each test fills the boxes, presses a
// removal button, and then reads back both the recorded messages and the invoice numbers left in
// each table.
class TstRetiro : public QObject {
    Q_OBJECT
private slots:
    // Runs after each row. It drops the throwing write hook that `fallo` installs, so a failed
    // test cannot leave it in place for the next one. It also resets message capture and the
    // global session.
    void cleanup()
    {
        ado::Connection::setWriteHook({});
        msgtest::uninstall();
        ReiniciarVariablesGlobales();
    }

    // Inside the range of that company only, both ends included, every
    // state, with lines and payments; the other kind and the other company
    // stay.
    void rango_data()
    {
        // Button 0 removes purchases and button 1 removes sales. In "compras 2 a 4", pressing 0
        // takes 2, 3 and 4 only from `compras1`.
        QTest::addColumn<int>("boton");
        QTest::addColumn<QString>("desde");
        QTest::addColumn<QString>("hasta");
        QTest::addColumn<QString>("empresa");
        QTest::addColumn<QString>("ventas1");
        QTest::addColumn<QString>("compras1");
        QTest::addColumn<QString>("ventas2");
        // Both ends count: from 2 to 4 for company 1 leaves "1,5,6".
        QTest::newRow("compras 2 a 4") << 0 << "2" << "4" << "1" << "1,2,3,4,5,6" << "1,5,6" << "1,2,3,4,5,6";
        QTest::newRow("ventas 2 a 4") << 1 << "2" << "4" << "1" << "1,5,6" << "1,2,3,4,5,6" << "1,2,3,4,5,6";
        // Numbers 1 to 6 of company 2 empty that company's sales, while company 1 keeps all of its
        // invoices.
        QTest::newRow("otra empresa") << 1 << "1" << "6" << "2" << "1,2,3,4,5,6" << "1,2,3,4,5,6" << "";
        QTest::newRow("una sola") << 1 << "6" << "6" << "1" << "1,2,3,4,5" << "1,2,3,4,5,6" << "1,2,3,4,5,6";
        // No invoice is numbered 7 to 90, so nothing goes, yet the question and the done message
        // still appear.
        QTest::newRow("fuera del rango") << 1 << "7" << "90" << "1" << "1,2,3,4,5,6" << "1,2,3,4,5,6" << "1,2,3,4,5,6";
        // A from above the to matches nothing; the form neither swaps the ends nor refuses.
        QTest::newRow("al revés") << 1 << "4" << "2" << "1" << "1,2,3,4,5,6" << "1,2,3,4,5,6" << "1,2,3,4,5,6";
    }
    void rango()
    {
        QFETCH(int, boton);
        QFETCH(QString, desde);
        QFETCH(QString, hasta);
        QFETCH(QString, empresa);
        QFETCH(QString, ventas1);
        QFETCH(QString, compras1);
        QFETCH(QString, ventas2);
        TESTSTORE_OPEN_FRESH(t);
        facturas(t);
        adm::sesion();
        adm::responder();
        // `Form_Load` runs before the boxes are filled, since `cajas` shows the buttons start
        // disabled after it.
        fRetiroRegistros w;
        w.Form_Load();
        llenar(w, desde, hasta, empresa);
        // A disabled button ignores `click()`, so this check keeps a silent no-op from passing for
        // a removal.
        QVERIFY(w.bEliminarFactura[boton]->isEnabled());
        w.bEliminarFactura[boton]->click();
        QCOMPARE(adm::mensajes(), (QStringList{kPregunta, kHecho}));
        // The recorded calls hold an entry before these two. The question sits at index 1 and the
        // done box at 2, so the indexes shift if another box is added before the question.
        QCOMPARE(msgtest::calls()[1].style, MsgStyle::QuestionNoDefault);
        QCOMPARE(msgtest::calls()[2].style, MsgStyle::Information);
        QCOMPARE(numeros(t, "Ventas", 1), ventas1);
        QCOMPARE(numeros(t, "Compras", 1), compras1);
        QCOMPARE(numeros(t, "Ventas", 2), ventas2);
        // Company 2's purchases are never in range in any row, so they always stay whole.
        QCOMPARE(numeros(t, "Compras", 2), QString("1,2,3,4,5,6"));
        // Lines and payments went with their invoices, and only those.
        QCOMPARE(numeros(t, "Detalles_FacVen", 1), ventas1);
        QCOMPARE(numeros(t, "Fact_xCobrar", 1), ventas1);
        QCOMPARE(numeros(t, "Detalles_FacCom", 1), compras1);
        QCOMPARE(numeros(t, "Fact_xPagar", 1), compras1);
        QCOMPARE(numeros(t, "Detalles_FacVen", 2), ventas2);
        QCOMPARE(numeros(t, "Fact_xCobrar", 2), ventas2);
        // A depth of zero shows that the removal's transaction was closed rather than left open on
        // the shared connection.
        QCOMPARE(Conexion().transactionDepth(), 0);
    }

    // The gate, the question and the boxes each stop the removal before
    // anything goes.
    void rechazos_data()
    {
        // User level handed to `adm::sesion`. Level 1 is the "asistente" row and is turned away
        // before the question.
        QTest::addColumn<int>("nivel");
        QTest::addColumn<QString>("clave");
        QTest::addColumn<int>("respuesta");
        QTest::addColumn<QString>("hasta");
        QTest::addColumn<QStringList>("mensajes");
        // Refused on privilege: only that message is recorded, so neither the key nor the question
        // came before it.
        QTest::newRow("asistente") << 1 << "1234" << int(MsgResult::Yes) << "6"
                                   << QStringList{"No tiene los privilegios para ejecurtar la acción"};
        // A wrong key ends the removal before the question is asked.
        QTest::newRow("clave mala") << 0 << "12345" << int(MsgResult::Yes) << "6" << QStringList{"Clave incorrecta"};
        // Answering No stops after the question, with no further message.
        QTest::newRow("no") << 0 << "1234" << int(MsgResult::No) << "6" << QStringList{kPregunta};
        // The to box is judged only after the question. Empty text, a number with text after it,
        // and a decimal all get the code message and remove nothing.
        QTest::newRow("caja vacía") << 0 << "1234" << int(MsgResult::Yes) << "" << QStringList{kPregunta, "digite un código válido"};
        QTest::newRow("caja con texto")
            << 0 << "1234" << int(MsgResult::Yes) << "6 Or 1=1" << QStringList{kPregunta, "digite un código válido"};
        QTest::newRow("decimal") << 0 << "1234" << int(MsgResult::Yes) << "6.5" << QStringList{kPregunta, "digite un código válido"};
    }
    void rechazos()
    {
        QFETCH(int, nivel);
        QFETCH(QString, clave);
        QFETCH(int, respuesta);
        QFETCH(QString, hasta);
        QFETCH(QStringList, mensajes);
        TESTSTORE_OPEN_FRESH(t);
        facturas(t);
        adm::sesion(nivel);
        adm::responder(MsgResult(respuesta), clave);
        fRetiroRegistros w;
        w.Form_Load();
        llenar(w, "1", "6", "1");
        // This overwrites the to box without running its handler. The buttons stay enabled from
        // `llenar`'s valid "6", so the bad value is met only when the button is clicked.
        w.tEliminarFactura[1]->setText(hasta);
        w.bEliminarFactura[1]->click();
        QCOMPARE(adm::mensajes(), mensajes);
        // Company 1's sales read "6/6/6" in every row, so no refusal path removes anything.
        QCOMPARE(adm::facturas(t, true, 1), QString("6/6/6"));
    }

    // A failure while removing leaves every header, line and payment.
    void fallo()
    {
        TESTSTORE_OPEN_FRESH(t);
        facturas(t);
        adm::sesion();
        adm::responder();
        // Any statement beginning with DELETE, in either case, throws error 3000. The first delete
        // of the removal therefore fails partway through.
        ado::Connection::setWriteHook([](const QString& sql) {
            if (sql.startsWith("DELETE", Qt::CaseInsensitive))
                throw ado::Error{3000, "disco lleno"};
        });
        fRetiroRegistros w;
        w.Form_Load();
        llenar(w, "1", "6", "1");
        w.bEliminarFactura[1]->click();
        // The failure reaches the clerk as "Error inesperado N° " followed by the code, a period
        // and the error's text.
        QCOMPARE(adm::mensajes(), (QStringList{kPregunta, "Error inesperado N° 3000. disco lleno"}));
        // Sales of company 1 still read "6/6/6", so whatever was deleted before the throw was
        // undone.
        QCOMPARE(adm::facturas(t, true, 1), QString("6/6/6"));
        QCOMPARE(Conexion().transactionDepth(), 0);
        // The hook comes off before the second try, so the purchase removal below runs without it.
        ado::Connection::setWriteHook({});

        // The connection is usable again afterwards.
        w.bEliminarFactura[0]->click();
        // Pressing purchases with the same boxes now works. Purchases 1 to 6 of company 1 drop to
        // "0/0/0", while its sales stay at "6/6/6".
        QCOMPARE(adm::mensajes().last(), kHecho);
        QCOMPARE(adm::facturas(t, false, 1), QString("0/0/0"));
        QCOMPARE(adm::facturas(t, true, 1), QString("6/6/6"));
    }

    // Leaving a box: a number enables both buttons for good; anything else
    // is told and changes nothing. Enter presses Cerrar.
    void cajas()
    {
        TESTSTORE_OPEN_FRESH(t);
        adm::sesion();
        adm::responder();
        fRetiroRegistros w;
        w.Form_Load();
        // `Form_Load` writes the session's company name into the label.
        QCOMPARE(w.lEmpresaActual->text(), QString("Empresa Actual : EMPRESA PRINCIPAL"));
        // Both buttons start disabled until a box is left holding a number.
        QVERIFY(!w.bEliminarFactura[0]->isEnabled() && !w.bEliminarFactura[1]->isEnabled());
        // The window has to be shown and active so that real focus moves, and the Tab and Return
        // keys, reach its handlers.
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        w.tEliminarFactura[2]->setFocus();
        QTest::keyClick(&w, Qt::Key_Tab);  // leaves the empty company box
        QCOMPARE(adm::mensajes(), QStringList{"digite un código válido"});
        // An invalid box is reported with a plain box, not a question or information one.
        QCOMPARE(msgtest::calls()[0].style, MsgStyle::Plain);
        QVERIFY(!w.bEliminarFactura[0]->isEnabled());
        QCOMPARE(QApplication::focusWidget(), w.tEliminarFactura[0]);  // company, from, to
        QTest::keyClicks(w.tEliminarFactura[0], "12");
        // Taking focus with the mouse reason stands for a click on the next box. Leaving box 0
        // with "12" enables both buttons.
        w.tEliminarFactura[1]->setFocus(Qt::MouseFocusReason);  // a click on the next box
        QVERIFY(w.bEliminarFactura[0]->isEnabled() && w.bEliminarFactura[1]->isEnabled());
        w.tEliminarFactura[1]->setText("x");
        // A text box with "x" is reported, bringing the count to two, but the buttons it enabled
        // before stay enabled.
        w.tEliminarFactura_LostFocus(1);
        QVERIFY(w.bEliminarFactura[1]->isEnabled());  // nothing disables them again
        QCOMPARE(adm::mensajes().size(), 2);
        w.tEliminarFactura[1]->setFocus();
        // Return in a box presses Cerrar and hides the window without running the box's leaving
        // check.
        QTest::keyClick(w.tEliminarFactura[1], Qt::Key_Return);
        QVERIFY(!w.isVisible());
        QCOMPARE(adm::mensajes().size(), 2);  // closing is no leaving of the box
    }
};

QTEST_MAIN(TstRetiro)
#include "tst_retiro.moc"
