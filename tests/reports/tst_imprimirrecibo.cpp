// "Imprimir" on the cash receipt, on the real print path: no printer at
// all, a queue of the test's own print server that takes the page, one
// that is stopped, one that is not the default. The clerk is told once
// when the page did not print, never that it printed when it did not, and
// the drawer and cut codes still reach a usable port.
#include "Puertos.h"
#include "Reportes.h"
#include "ReporteVentaRecibo.h"
#include "SerialPort.h"
#include "ServidorImpresion.h"

#include <QApplication>
#include <QPushButton>
#include <QtTest>

using namespace rep;
using impresion::Cola;

namespace {

const QByteArray kCodigos("\x1bp\x00\x19\xfa\r\n\x1dV0\r\n", 12);
const QString kSinImpresora = QString::fromUtf8(
    "El recibo no se imprimió: este equipo no tiene una impresora predeterminada. Instale la impresora, o elija la "
    "predeterminada, en la configuración de impresoras del sistema y presione «Imprimir» otra vez. Mientras tanto, "
    "«Imprimir» en la vista previa de la factura de la venta deja elegir otra impresora o imprimirla en un archivo PDF.");
const QString kDetenida = QString::fromUtf8(
    "El recibo no se imprimió: la impresora «Recibos» está detenida o no aceptó la página. Revise que esté encendida, "
    "conectada y habilitada en la configuración de impresoras del sistema, o elija otra como predeterminada, y presione "
    "«Imprimir» otra vez. Mientras tanto, «Imprimir» en la vista previa de la factura de la venta deja elegir otra "
    "impresora o imprimirla en un archivo PDF.");

// The folder of the print server: fixed for the process, as the printing
// library reads its address once.
QTemporaryDir& carpetaServidor()
{
    static QTemporaryDir d(QStringLiteral("/tmp/tarvik-cups-XXXXXX"));
    return d;
}

void ventaSiete(const teststore::Target& t)
{
    Cabecera c;
    c.numero = 7;
    c.abono = c.total = 116;
    c.neto = 100;
    c.impuesto = 16;
    guardarFactura(t, true, c, {{"A1", "TORNILLO", 2, 50, 16, 100}});
}

}  // namespace

class TstImprimirRecibo : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    std::unique_ptr<impresion::Servidor> servidor;

    // The receipt of sale 7 shown, the receipt printer's port a FIFO.
    ReporteVentaRecibo& recibo(const teststore::Target& t)
    {
        firmar();
        ventaSiete(t);
        gPuertoLPT = QStringLiteral("LPT2");
        ReporteVentaRecibo& w = Ventana<ReporteVentaRecibo>();
        w.InicializarReporte(QStringLiteral("7"));
        return w;
    }

private slots:
    void init()
    {
        empezar(dir);
        webtest::uninstall();  // the real print path
        servidor = std::make_unique<impresion::Servidor>(carpetaServidor().path());
    }
    void cleanup()
    {
        servidor.reset();
        serialport::SetPortOverrideForTest(QStringLiteral("LPT2"), QString());
        terminar();
        ReiniciarVariablesGlobales();
    }

    // No printer on the machine: the clerk is told the receipt did not
    // print and what to do, each time; the codes still go out.
    void sinImpresora()
    {
        TESTSTORE_OPEN_FRESH(t);
        puertos::Fifo lpt(dir, QStringLiteral("lpt2"));
        serialport::SetPortOverrideForTest(QStringLiteral("LPT2"), lpt.ruta);
        ReporteVentaRecibo& w = recibo(t);
        QVERIFY(QPrinterInfo::defaultPrinter().isNull());
        for (int vez = 1; vez <= 2; ++vez) {
            msgtest::clear();
            w.bImprimir->click();
            QCOMPARE(msgtest::texts(), QStringList{kSinImpresora});
            QCOMPARE(msgtest::calls()[0].style, MsgStyle::Exclamation);
            QCOMPARE(lpt.leer(), kCodigos);
        }
    }

    // No printer and a port that names no device: one box says both, and
    // nothing in it says the receipt printed.
    void sinImpresoraNiPuerto()
    {
        TESTSTORE_OPEN_FRESH(t);
        serialport::SetPortOverrideForTest(QStringLiteral("LPT2"), dir.filePath(QStringLiteral("no/hay")));
        ReporteVentaRecibo& w = recibo(t);
        w.bImprimir->click();
        QCOMPARE(msgtest::texts(),
                 QStringList{kSinImpresora + QString::fromUtf8("\n\nLa impresora de recibos no se puede usar: el puerto «LPT2» no "
                                                               "existe. No se abrió la gaveta ni se cortó el papel; para usarla, "
                                                               "escriba el puerto correcto en «Conexión» al iniciar la sesión, o "
                                                               "déjelo en blanco si no hay impresora de recibos.")});
        QVERIFY(!msgtest::texts()[0].contains(QString::fromUtf8("se imprimió sin")));
    }

    // The default printer takes the page: nothing is said, the page reaches
    // the printer, print after print, and so do the codes.
    void impresoraQueTomaLaPagina()
    {
        TESTSTORE_OPEN_FRESH(t);
        QVERIFY2(servidor->Arrancar(Cola::Predeterminada), qPrintable(servidor->error()));
        puertos::Fifo lpt(dir, QStringLiteral("lpt2"));
        serialport::SetPortOverrideForTest(QStringLiteral("LPT2"), lpt.ruta);
        ReporteVentaRecibo& w = recibo(t);
        w.bImprimir->click();
        w.bImprimir->click();
        QCOMPARE(msgtest::texts(), QStringList());
        QCOMPARE(lpt.leer(), kCodigos + kCodigos);
        const QList<QByteArray> paginas = servidor->Paginas(2);
        QCOMPARE(paginas.size(), 2);
        for (const QByteArray& p : paginas)
            QVERIFY(p.startsWith("%PDF"));
    }

    // A stopped queue would keep the receipt to print it who knows when; a
    // printer that is not the default is not used without asking.
    void impresoraQueNoLaToma_data()
    {
        QTest::addColumn<int>("cola");
        QTest::addColumn<QString>("mensaje");
        QTest::newRow("detenida") << int(Cola::Detenida) << kDetenida;
        QTest::newRow("no predeterminada") << int(Cola::NoPredeterminada) << kSinImpresora;
    }
    void impresoraQueNoLaToma()
    {
        QFETCH(int, cola);
        QFETCH(QString, mensaje);
        TESTSTORE_OPEN_FRESH(t);
        QVERIFY2(servidor->Arrancar(Cola(cola)), qPrintable(servidor->error()));
        puertos::Fifo lpt(dir, QStringLiteral("lpt2"));
        serialport::SetPortOverrideForTest(QStringLiteral("LPT2"), lpt.ruta);
        ReporteVentaRecibo& w = recibo(t);
        w.bImprimir->click();
        QCOMPARE(msgtest::texts(), QStringList{mensaje});
        QCOMPARE(lpt.leer(), kCodigos);
        QCOMPARE(servidor->Paginas(0, 0).size(), 0);
    }
};

int main(int argc, char** argv)
{
    impresion::Servidor::Dirigir(carpetaServidor().path());
    QApplication app(argc, argv);
    TstImprimirRecibo t;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&t, argc, argv);
}

#include "tst_imprimirrecibo.moc"
