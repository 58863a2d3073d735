/*
 * Test helpers that drive the invoicing windows as a clerk would. A responder installed on
 * fRecibirDinero::alMostrar answers the cash dialog by itself, while other helpers type lines and
 * header boxes into fVentas and fCompras and then press the apply button. abrirPuesto and
 * AplicarInsistiendo serve child processes that share one store: the first signs in and sets the
 * message answers, and the second retries the line and the apply. Compartidas seeds invoice 1 on
 * both sides so that concurrent payments have a target. Pantalla points a COM name at a
 * pseudo-terminal and reads back what the program writes there.
 */
#include "Facturacion.h"

namespace fac {

void pagarCon(const QString& efectivo)
{
    // The hook is static, so the responder outlives this call and answers every later cash dialog
    // until it is replaced or cleared; efectivo is captured by value for that reason.
    fRecibirDinero::alMostrar = [efectivo](fRecibirDinero& d) {
        // An empty efectivo pays exactly the total the dialog shows.
        d.tEfectivo->setText(efectivo.isEmpty() ? d.tTotal->text() : efectivo);
        // setText moves no focus, so the lost-focus handler is called directly to make the dialog
        // take the amount in.
        d.tEfectivo_LostFocus();
        d.bCerrar->click();
    };
}

void pagarContando(int& cobros, std::function<void()> mientras)
{
    // cobros is captured by reference, so the caller's counter must live as long as the responder
    // stays installed.
    fRecibirDinero::alMostrar = [&cobros, mientras](fRecibirDinero& d) {
        ++cobros;
        // mientras runs while the dialog is open and before any amount is typed, so a test can act
        // while the sale waits for its cash.
        if (mientras)
            mientras();
        d.tEfectivo->setText(d.tTotal->text());
        d.tEfectivo_LostFocus();
        d.bCerrar->click();
    };
}

void linea(fVentas& w, const QString& codigo, const QString& cantidad, int nivel)
{
    // Adicionar must come first to open an entry row, and Actualizar last to commit the boxes as a
    // line.
    w.bAdicionarArticulo->click();
    w.txtDetalle[1]->setEditText(codigo);
    w.txtDetalle[2]->setEditText(cantidad);
    // With nivel 0 the unit-value box keeps the item it already shows; only a positive level
    // selects another item.
    if (nivel > 0)
        w.txtDetalle[3]->setCurrentIndex(nivel);
    w.bActualizarArticulo->click();
}

void elegirNcf(fVentas& w, int indice)
{
    w.ComboNcf->setCurrentIndex(indice);
    // The click handler is called after the index is set, so the window reacts to the chosen range
    // as it would to a clerk's choice.
    w.ComboNcf_Click();
}

QString caja(fFacturaBase& w, enc::Columna c) { return BoxText(w.txt[c]); }

void escribir(fFacturaBase& w, enc::Columna c, const QString& texto) { SetBoxText(w.txt[c], texto); }

int AplicarInsistiendo(fFacturaBase& w, const std::function<void()>& antesDeAplicar)
{
    // Another process took the number: the line waits for the next one.
    for (int intento = 0; intento < 400 && w.lvwFactura->count() == 0; ++intento)
        w.bActualizarArticulo_Click();
    // After the retries, anything other than exactly one listed line means the entry never took;
    // the shown messages are printed so the parent can read why.
    if (w.lvwFactura->count() != 1) {
        fprintf(stderr, "%s\n", qPrintable(msgtest::texts().join(QStringLiteral(" | "))));
        return 2;
    }
    bool aplicada = false;
    // A refused apply is tried again, up to 400 times. antesDeAplicar runs before every attempt,
    // the first one included.
    for (int intento = 0; intento < 400 && !aplicada; ++intento) {
        if (antesDeAplicar)
            antesDeAplicar();
        aplicada = w.bAplicar_Click();
    }
    if (!aplicada) {
        fprintf(stderr, "%s\n", qPrintable(msgtest::texts().join(QStringLiteral(" | "))));
        return 3;
    }
    return 0;
}

void abrirPuesto(const teststore::Target& t)
{
    // Every message box answers Yes except the one whose text starts with the used-number prefix.
    msgtest::install([](const msgtest::Call& c) {
        return c.text.startsWith(QStringLiteral("El número de factura ")) ? MsgResult::No : MsgResult::Yes;
    });
    // The store is opened on the shared connection, then the globals are signed in, then the cash
    // responder is installed, so any sale made after this returns is paid at its total.
    teststore::openOn(Conexion(), t);
    firmar();
    pagarCon();
}

std::unique_ptr<fVentas> ventaDePuesto(bool credito)
{
    auto w = nueva<fVentas>(gModoFormulario);
    linea(*w, QStringLiteral("C1"));
    elegirNcf(*w, 1);
    // On credit the abono of 3.33 leaves a balance; otherwise the abono box copies the Total box,
    // so the balance is zero.
    escribir(*w, enc::Abono, credito ? QStringLiteral("3.33") : caja(*w, enc::Total));
    return w;
}

std::unique_ptr<fCompras> compraDePuesto()
{
    auto w = nueva<fCompras>(gModoCompras);
    // These are the steps of linea(), written out because linea() takes only an fVentas.
    w->bAdicionarArticulo->click();
    w->txtDetalle[1]->setEditText(QStringLiteral("C1"));
    w->txtDetalle[2]->setEditText(QStringLiteral("1"));
    w->bActualizarArticulo->click();
    escribir(*w, enc::Abono, caja(*w, enc::Total));
    return w;
}

void Compartidas(const teststore::Target& t)
{
    // Each string finishes the table name and the party column, so one INSERT serves both Ventas
    // and Compras: invoice 1 of party '0', total 100000, nothing paid, balance 100000, state Sin
    // Cancelar.
    for (const char* lado : {"Ventas (codigo_fac, codigo_cli", "Compras (codigo_fac, codigo_prov"})
        teststore::execRaw(t, QString("INSERT INTO %1, fecha, forma_pago, valor_neto, impuesto_total, descuento, abono, saldo, "
                                      "total, notas, Estado, fecha_vencimiento, codigo_emp, codigo_usu, ncf) VALUES (1, '0', "
                                      "'2026-01-05', 'CREDITO', 100000, 0, 0, 0, 100000, 100000, '', 'Sin Cancelar', "
                                      "'2026-01-05', 1, '1', '')")
                                  .arg(lado));
    // Each shared invoice gets payment 1 with a value of 0.
    for (const char* tabla : {"Fact_xCobrar", "Fact_xPagar"})
        teststore::execRaw(t, QString("INSERT INTO %1 (codigo_fac, num_abono, valor_abono, fecha_abono, codigo_emp) "
                                      "VALUES (1, 1, 0, '2026-01-05', 1)")
                                  .arg(tabla));
    teststore::execRaw(t, "UPDATE empresas SET consecutivo_venta = 1, consecutivo_compra = 1 WHERE codigo_emp = 1");
}

bool Abonar(fCuentaBase& c, const QString& valor)
{
    // The box is cleared first so that setting "0" is always a change, even when "0" was already
    // there.
    c.tCodigo->setText(QString());
    c.tCodigo->setText("0");
    // List rows are 1-based. The result is false, with nothing typed, when invoice 1 is not
    // listed.
    for (int i = 1; i <= c.lvwFacturas->count(); ++i)
        if (c.lvwFacturas->text(i) == "1") {
            c.lvwFacturas->select(i);
            c.lvwFacturas_Click();
            c.txt[4]->setText("15/03/2026");
            c.txtFecha_vencimiento->setText("15/04/2026");
            c.txt[2]->setText(valor);
            c.bAdicionarAbono->click();
            return true;
        }
    return false;
}

// On the store t, the payment window: a first payment of 1.11 chooses
// invoice 1 of Compartidas, and the box holds the same again for the
// button.
std::unique_ptr<fFact_xCobrar> abonoListo(const teststore::Target& t)
{
    firmar();
    Compartidas(t);
    auto c = std::make_unique<fFact_xCobrar>();
    Abonar(*c, "1.11");
    // Fact_xCobrar then holds the seeded payment 1 plus this one, so any count other than 2 means
    // the payment was not stored.
    if (filas(t, "Fact_xCobrar") != 2)
        QTest::qFail("the first payment was not stored", __FILE__, __LINE__);
    // A stored payment empties the amount box, so the same amount is typed again for the next
    // click.
    c->txt[2]->setText("1.11");
    return c;
}

MsgResult noAnotar(const msgtest::Call& c)
{
    return c.text.startsWith(QStringLiteral("Desea Digitar")) ? MsgResult::No : MsgResult::Yes;
}

void AplicarFallandoCadaEscritura(fFacturaBase& w, const std::function<QStringList()>& volcar, const QStringList& antes,
                                  const QString& error, int& escrituras)
{
    // If no apply gets through within the 29 tries, escrituras stays 0.
    escrituras = 0;
    for (int k = 1; k < 30; ++k) {
        // Only the k-th write fails, and only while fallo is in scope. If the apply succeeds with
        // k set, it made fewer than k writes. For example, an apply of 5 writes fails for k = 1 to
        // 5 and gets through at k = 6, which gives escrituras = 5.
        FalloEnEscritura fallo(k);
        // The messages are cleared so that texts().last() belongs to this apply.
        msgtest::clear();
        if (w.bAplicar_Click()) {
            escrituras = k - 1;
            return;
        }
        QVERIFY2(volcar() == antes, qPrintable(QStringLiteral("escritura %1").arg(k)));
        QCOMPARE(msgtest::texts().last(), error);
        QVERIFY(msgtest::texts().contains(QStringLiteral("Error inesperado N° 3000. fallo de escritura simulado")));
        // After a failed apply the window must still be on an unsaved invoice: apply and accept
        // enabled, annul hidden, state Nuevo.
        QVERIFY(w.bAplicar->isEnabled());
        QVERIFY(w.bAceptar->isEnabled());
        QVERIFY(w.bAnular->isHidden());
        QCOMPARE(BoxText(w.txt[enc::Estado]), QStringLiteral("Nuevo"));
    }
}

// com is "COM" followed by the port, so the default "7" gives "COM7".
Pantalla::Pantalla(const QString& puerto) : com(QStringLiteral("COM") + puerto)
{
    char nombre[256] = {};
    // openpty fills maestro and esclavo and writes the slave's device path into nombre.
    if (openpty(&maestro, &esclavo, nombre, nullptr, nullptr) != 0)
        qFatal("openpty");
    // The far side translates line ends unless the port is opened raw.
    termios tio;
    tcgetattr(esclavo, &tio);
    // With OPOST and ONLCR set on the slave, each newline the program writes is read from the
    // master as CR LF.
    tio.c_oflag |= OPOST | ONLCR;
    tcsetattr(esclavo, TCSANOW, &tio);
    // A non-blocking master lets read() in leer() return at once when nothing is waiting.
    fcntl(maestro, F_SETFL, O_NONBLOCK);
    // Opening this COM name now reaches the slave's path, and gPuertoCOM tells the program to use
    // this port.
    serialport::SetPortOverrideForTest(com, QString::fromLocal8Bit(nombre));
    gPuertoCOM = puerto;
}

Pantalla::~Pantalla()
{
    // The override is removed before both ends are closed, so the COM name no longer leads to this
    // pseudo-terminal.
    serialport::SetPortOverrideForTest(com, QString());
    close(esclavo);
    close(maestro);
}

QByteArray Pantalla::leer()
{
    QByteArray out;
    char buf[512];
    // Reads until five empty reads in a row, each followed by a 10 ms wait, which is about 50 ms
    // of silence; any data resets the count. A read of -1 from the non-blocking master counts as
    // empty.
    for (int vacias = 0; vacias < 5;) {
        const ssize_t n = read(maestro, buf, sizeof buf);
        if (n > 0) {
            out.append(buf, int(n));
            vacias = 0;
        } else {
            ++vacias;
            QTest::qWait(10);
        }
    }
    return out;
}

}  // namespace fac
