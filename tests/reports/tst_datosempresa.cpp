// The signed-in company's name, identification, address, regime and footer
// lines, typed in the administration window, are what the next receipt and
// invoice print, without signing in again.
#include "../core/Administracion.h"
#include "ReporteVentaFactura.h"
#include "ReporteVentaRecibo.h"
#include "Reportes.h"
#include "fEmpresasUsuarios.h"

#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace rep;

class TstDatosEmpresa : public QObject {
    Q_OBJECT
    QTemporaryDir dir;

private slots:
    void init() { empezar(dir); }
    void cleanup()
    {
        terminar();
        // The administration window changes the company's global values, so they are reset for the
        // next test.
        ReiniciarVariablesGlobales();
    }

    void alSiguienteDocumento()
    {
        TESTSTORE_OPEN_FRESH(t);
        adm::sesion();
        // Zero here lets the check below show that saving the company leaves the costing method of
        // this session unchanged.
        gCosteoInventario = 0;
        Cabecera c;
        c.numero = 7;
        c.total = c.abono = c.neto = 100;
        guardarFactura(t, true, c, {{"A1", "TORNILLO", 1, 100, 0, 100}});

        // These are in the order of txtEmpresas 1 to 10: name, identification, address, regime,
        // then six footer lines.
        const QStringList nuevos = {"FERRETERIA LA LLAVE",   "RNC 1-01-12345-6", "C/ Duarte 12", "REGIMEN ORDINARIO",
                                    "Gracias por su compra", "Vuelva pronto",    "Linea tres",   "Linea cuatro",
                                    "Linea cinco",           "Linea seis"};
        fEmpresasUsuarios w;
        w.Form_Load();
        adm::elegir(w.lstEmpresas, "EMPRESA PRINCIPAL");
        w.bEditarEmpresa->click();
        for (int i = 1; i <= 10; ++i) {
            w.txtEmpresas[i]->clear();
            // Typing instead of setText makes the window react as it does to a clerk.
            QTest::keyClicks(w.txtEmpresas[i], nuevos[i - 1]);
        }
        // The costing method still waits for the next start, as the window says.
        w.cbEmpresas->setCurrentIndex(w.cbEmpresas->findText("UltimoPrecio"));
        // setCurrentIndex does not emit activated, so it is emitted here to run the handler that
        // shows the costing message.
        emit w.cbEmpresas->activated(w.cbEmpresas->currentIndex());
        w.bActualizarEmpresa->click();
        QCOMPARE(msgtest::texts(), QStringList{"El método para el costeo del inventario en esta empresa será UltimoPrecio"});
        QCOMPARE(teststore::scalarRaw(t, "SELECT identificacion_emp FROM empresas WHERE codigo_emp = 1").toString(), nuevos[1]);
        QCOMPARE(gCosteoInventario, 0);

        Ventana<ReporteVentaRecibo>().InicializarReporte("7");
        const QString recibo = texto("ReporteVentaRecibo.htm");
        for (const QString& v : nuevos)
            QVERIFY2(recibo.contains(v), qPrintable(v));
        // The receipt must no longer show the old name: the new values take effect without signing
        // in again.
        QVERIFY(!recibo.contains("EMPRESA PRINCIPAL"));
        Ventana<ReporteVentaFactura>().InicializarReporte("7");
        const QString factura = texto("ReporteVentaFactura.htm");
        // The invoice prints the first four values and only the first two footer lines, joined by
        // a space.
        for (const QString& v : nuevos.mid(0, 4))
            QVERIFY2(factura.contains(v), qPrintable(v));
        QVERIFY(factura.contains("Gracias por su compra Vuelva pronto"));
    }
};

QTEST_MAIN(TstDatosEmpresa)
#include "tst_datosempresa.moc"
