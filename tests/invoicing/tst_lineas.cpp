/*
 * Drives a new-sale window through its line entry: opening, price look-up and rounding, the list
 * of lines, totals, stock questions, scan mode, hand-offs from the search dialogs, and closing a
 * viewed sale. Each slot opens a fresh store, signs in, seeds articles and builds the window with
 * nueva. Results are read back through the header boxes, the lvwFactura rows and the messages
 * msgtest records, so the exact message texts are part of what is checked. gModoFormulario and
 * gModoDetalle are globals shared by every window, and several slots check how each window leaves
 * them.
 */
#include "Facturacion.h"
#include "ListView.h"
#include "Prueba.h"
#include "mDestinoBusqueda.h"
#include "mSubRutinas_facturas.h"
#include "msgbox.h"

#include <QApplication>
#include <QtTest>
#include <memory>

using namespace fac;

namespace {

// Sets gModoFormulario to 2 and gModoDetalle to 3 before AbrirNueva, so the window opens in those
// modes; apertura checks they are still 2 and 3 afterwards.
std::unique_ptr<fVentas> nueva()
{
    auto w = std::make_unique<fVentas>();
    gModoFormulario = 2;
    gModoDetalle = 3;
    w->AbrirNueva();
    return w;
}

// Joins a row's text and subitems 1 to 6 with '|', for example "A1|ARTICULO A1|1|100|18|118|60".
// Rows are counted from 1, as the tests index them.
QString fila(fVentas& w, int i)
{
    QStringList c{w.lvwFactura->text(i)};
    for (int j = 1; j <= 6; ++j)
        c << w.lvwFactura->subItem(i, j);
    return c.join('|');
}

}  // namespace

class TstLineas : public Prueba {
    Q_OBJECT
private slots:
    // Opening a new sale shows the design values and the names looked up.
    void apertura()
    {
        TESTSTORE_OPEN_FRESH(t);
        firmar();
        // With the stored consecutive at 41, the number proposed for the new sale must be the next
        // one, 42.
        teststore::execRaw(t, "UPDATE empresas SET consecutivo_venta = 41");
        auto w = nueva();
        const QString hoy = QDate::currentDate().toString("dd/MM/yyyy");
        QCOMPARE(caja(*w, enc::Numero), QString("42"));
        QCOMPARE(caja(*w, enc::Fecha), hoy);
        QCOMPARE(caja(*w, enc::Vencimiento), hoy);
        QCOMPARE(caja(*w, enc::Tercero), QString("0"));
        QCOMPARE(w->tNombre_cli->text(), QString("CLIENTE GENERICO"));
        QCOMPARE(caja(*w, enc::FormaPago), QString("CONTADO"));
        QCOMPARE(caja(*w, enc::Estado), QString("Nuevo"));
        QCOMPARE(w->lEmpresaSeleccionada->text(), QString("EMPRESA PRINCIPAL"));
        QCOMPARE(w->lUsuarioOperador->text(), QString("ADMINISTRADOR"));
        QCOMPARE(w->ComboNcf->count(), 0);  // a branch without ranges
        QVERIFY(!static_cast<QLineEdit*>(w->txt[enc::Ncf])->isReadOnly());
        QCOMPARE(gModoFormulario, 2);
        QCOMPARE(gModoDetalle, 3);
        QVERIFY(msgtest::calls().isEmpty());
    }

    // Look-up, price levels and the rounded subtotal with tax.
    void subtotal()
    {
        TESTSTORE_OPEN_FRESH(t);
        firmar();
        // The three price levels 100, 90 and 80 fill the price combo in that order, tax 18 goes to
        // box 4, and 60 shows in box 6.
        articulo(t, "A1", 10, 100, 90, 80, 18, 60);
        articulo(t, "S75", 10, 75, 75, 75, 18, 1);
        auto w = nueva();
        w->bAdicionarArticulo->click();
        // Pressing Adicionar moves the line mode from 3 to 2, which means a new line is being
        // entered.
        QCOMPARE(gModoDetalle, 2);
        w->txtDetalle[1]->setEditText("A1");
        QCOMPARE(w->tDescripcion_art->text(), QString("ARTICULO A1"));
        QCOMPARE(w->txtDetalle[2]->currentText(), QString("1"));
        QCOMPARE(w->txtDetalle[3]->currentText(), QString("100"));
        QCOMPARE(w->txtDetalle[3]->count(), 3);
        QCOMPARE(w->txtDetalle[3]->itemText(2), QString("80"));
        QCOMPARE(w->txtDetalle[4]->currentText(), QString("18"));
        // Subtotal with tax at the first price: 1 × 100 × 1.18 = 118.
        QCOMPARE(w->txtDetalle[5]->currentText(), QString("118"));
        QCOMPARE(w->txtDetalle[6]->currentText(), QString("60"));
        // Picking index 1 selects the second level, 90: 90 × 1.18 = 106.2, shown as 106.
        w->txtDetalle[3]->setCurrentIndex(1);
        QCOMPARE(w->txtDetalle[5]->currentText(), QString("106"));  // 106.2
        w->txtDetalle[2]->setEditText("3");
        QCOMPARE(w->txtDetalle[5]->currentText(), QString("319"));  // 318.6
        // A new code reloads the article with quantity 1, so the subtotal is 75 × 1.18 = 88.5, not
        // three times that. Half rounds to even, giving 88.
        w->txtDetalle[1]->setEditText("S75");
        QCOMPARE(w->txtDetalle[5]->currentText(), QString("88"));   // 88.5 to even
        QVERIFY(w->bActualizarArticulo->isEnabled());
    }

    // "Adicionar" disables itself: what the clerk types next goes into the
    // article code, not into whatever box the focus would fall to.
    void adicionarLlevaAlCodigo()
    {
        TESTSTORE_OPEN_FRESH(t);
        firmar();
        articulo(t, "A1", 10, 100, 90, 80, 18, 60);
        auto w = nueva();
        w->show();
        w->activateWindow();
        // The window must be active so that clicks and key presses reach it through the real focus
        // chain.
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        w->txt[enc::Tercero]->setFocus();
        QTest::mouseClick(w->bAdicionarArticulo, Qt::LeftButton);
        // Keys go to whichever widget holds focus after the click. Focus was on the client box, so
        // the text can only reach the code box if the click moved focus there.
        QTest::keyClicks(QApplication::focusWidget(), "A1");
        QCOMPARE(w->txtDetalle[1]->currentText(), QString("A1"));
        QCOMPARE(w->tDescripcion_art->text(), QString("ARTICULO A1"));
    }

    // Newest line first; manual mode refuses a listed code (not a prefix of
    // it); edit with "Omitir" puts the line back unchanged on top.
    void listaYEdicion()
    {
        TESTSTORE_OPEN_FRESH(t);
        firmar();
        articulo(t, "77", 10, 10, 10, 10, 0, 1);
        articulo(t, "7", 10, 20, 20, 20, 0, 1);
        articulo(t, "C", 10, 30, 30, 30, 0, 1);
        auto w = nueva();
        // Lines go on top of the list, so after 77, 7 and C, row 1 is C and row 3 is 77. Entering
        // "7" while 77 is listed shows that a prefix does not count as the same code.
        linea(*w, "77");
        linea(*w, "7");
        linea(*w, "C");
        QCOMPARE(w->lvwFactura->count(), 3);
        QCOMPARE(w->lvwFactura->text(1), QString("C"));
        QCOMPARE(w->lvwFactura->text(3), QString("77"));
        msgtest::clear();
        linea(*w, "77");
        QCOMPARE(msgtest::texts(), QStringList{"El Artículo ya está registrado en el pedido, seleccione 'Ingreso Modo Auto' para no recibir este mensaje"});
        QCOMPARE(msgtest::calls()[0].title, QString("Factura de Venta"));
        QCOMPARE(w->lvwFactura->count(), 3);
        // Omitir drops the refused entry, leaving the three lines as they were.
        w->bOmitir->click();

        // Row 3 still holds 77, the oldest line; it is captured to compare after the edit is
        // abandoned.
        const QString antes = fila(*w, 3);
        w->lvwFactura->select(3);
        w->lvwFactura_ItemClick(3);
        w->bEditarArticulo->click();
        QCOMPARE(gModoDetalle, 1);
        // While a line is being edited, it is taken out of the list and the list is locked.
        QCOMPARE(w->lvwFactura->count(), 2);
        QVERIFY(!w->lvwFactura->isEnabled());
        w->txtDetalle[2]->setEditText("9");
        w->bOmitir->click();
        QCOMPARE(gModoDetalle, 3);
        QCOMPARE(fila(*w, 1), antes);
        // 10 + 20 + 30, with quantity 1 and no tax on any line.
        QCOMPARE(caja(*w, enc::Total), QString("60"));

        // Editing and accepting: the same code may stay listed.
        w->lvwFactura->select(1);
        // Row 1 is now the 77 line that was put back on top. With quantity 2, the total becomes 20
        // + 20 + 30 = 70.
        w->lvwFactura_ItemClick(1);
        w->bEditarArticulo->click();
        w->txtDetalle[2]->setEditText("2");
        w->bActualizarArticulo->click();
        QCOMPARE(w->lvwFactura->count(), 3);
        QCOMPARE(w->lvwFactura->subItem(1, 2), QString("2"));
        QCOMPARE(caja(*w, enc::Total), QString("70"));

        // Deleting: the question, then the totals.
        w->lvwFactura->select(1);
        w->lvwFactura_ItemClick(1);
        msgtest::clear();
        // The confirmation question is recorded and the line is removed. 77 at quantity 2 took 20
        // off, leaving 70 − 20 = 50.
        w->bEliminarArticulo->click();
        QCOMPARE(msgtest::texts(), QStringList{"esta seguro?"});
        QCOMPARE(w->lvwFactura->count(), 2);
        QCOMPARE(caja(*w, enc::Total), QString("50"));
        // Removes the two remaining lines, always taking the top row.
        for (int i = 0; i < 2; ++i) {
            w->lvwFactura->select(1);
            w->lvwFactura_ItemClick(1);
            w->bEliminarArticulo->click();
        }
        // With no lines left, net and tax are blank, discount and paid show "000", and balance and
        // total show "0".
        QVERIFY(caja(*w, enc::ValorNeto).isEmpty());
        QVERIFY(caja(*w, enc::ImpuestoTotal).isEmpty());
        QCOMPARE(caja(*w, enc::Descuento), QString("000"));
        QCOMPARE(caja(*w, enc::Abono), QString("000"));
        QCOMPARE(caja(*w, enc::Saldo), QString("0"));
        QCOMPARE(caja(*w, enc::Total), QString("0"));
        msgtest::clear();
        // With nothing selected, each button answers with its own message and changes nothing.
        w->bEditarArticulo->click();
        w->bEliminarArticulo->click();
        QCOMPARE(msgtest::texts(), (QStringList{"seleccione el artículo a editar", "seleccione el artículo a eliminar"}));
    }

    // The running tax depends on the order of the lines; discount and
    // amount paid recompute total and balance.
    void totales()
    {
        TESTSTORE_OPEN_FRESH(t);
        firmar();
        articulo(t, "Q", 10, 25, 25, 25, 18, 1);
        articulo(t, "V", 10, 5, 5, 5, 20, 1);
        auto w = nueva();
        linea(*w, "Q");
        // 25 × 0.18 = 4.5 rounds to even, giving 4.
        QCOMPARE(caja(*w, enc::ImpuestoTotal), QString("4"));
        linea(*w, "V");  // on top: round(1 + 4.5)
        QCOMPARE(caja(*w, enc::ImpuestoTotal), QString("6"));
        // A second window with the same two lines added in the opposite order gets 5 instead of 6.
        auto w2 = nueva();
        linea(*w2, "V");
        linea(*w2, "Q");  // on top: round(4 + 1)
        QCOMPARE(caja(*w2, enc::ImpuestoTotal), QString("5"));
        // The 25 and 5 prices plus the tax of 5.
        QCOMPARE(caja(*w2, enc::Total), QString("35"));
        escribir(*w2, enc::Descuento, "10");
        // The discount comes off the total: 35 − 10 = 25. With nothing paid, the balance equals
        // the total.
        QCOMPARE(caja(*w2, enc::Total), QString("25"));
        QCOMPARE(caja(*w2, enc::Saldo), QString("25"));
        escribir(*w2, enc::Abono, "20");
        // The balance is the total less the amount paid: 25 − 20 = 5.
        QCOMPARE(caja(*w2, enc::Saldo), QString("5"));
    }

    // Below zero stock asks; No leaves the row, Yes adds the line.
    void stockInsuficiente()
    {
        TESTSTORE_OPEN_FRESH(t);
        firmar();
        // Stock 2 against a requested quantity of 3, so the sale would take the article below
        // zero.
        articulo(t, "P", 2, 10, 10, 10, 0, 1, 1);
        auto w = nueva();
        // Answers No only to the question about no units left, and Yes to every other message.
        msgtest::install([](const msgtest::Call& c) { return c.text.startsWith("No existen") ? MsgResult::No : MsgResult::Yes; });
        linea(*w, "P", "3");
        QCOMPARE(msgtest::texts(), (QStringList{"El artículo P se encuentra por debajo del stock mínimo el cual es de 1 Artículos.",
                                                "No existen más Artículos con este Código en el inventario, Desea registrar el pedido de todas formas?"}));
        QCOMPARE(w->lvwFactura->count(), 0);
        // The refused line stays in entry mode 2, so it can still be accepted.
        QCOMPARE(gModoDetalle, 2);
        // Without the No handler, the same press goes through and the line is added.
        msgtest::install();
        w->bActualizarArticulo->click();
        QCOMPARE(w->lvwFactura->count(), 1);
    }

    // Auto mode: each scanned code a line of 1; an unknown code is dropped.
    void modoAuto()
    {
        TESTSTORE_OPEN_FRESH(t);
        firmar();
        articulo(t, "A1", 10, 100, 90, 80, 18, 60);
        auto w = nueva();
        // In scan mode, leaving the code box is enough to add a line. A1 entered twice makes two
        // lines here and raises no refusal.
        w->optModoPOS->setChecked(true);
        for (const char* c : {"A1", "NADA", "A1"}) {
            w->txtDetalle[1]->setEditText(c);
            w->txtDetalle1_LostFocus();
        }
        QCOMPARE(w->lvwFactura->count(), 2);
        QCOMPARE(fila(*w, 1), QString("A1|ARTICULO A1|1|100|18|118|60"));
        QCOMPARE(msgtest::texts(), QStringList{"Ingrese Código del articulo y Cantidad"});
        QCOMPARE(gModoDetalle, 3);
        // Two lines of 118 each.
        QCOMPARE(caja(*w, enc::Total), QString("236"));
    }

    // The search dialogs hand codes to a new sale only, not to one applied
    // or shown, nor once the list has left the sales mode.
    void entregaDeBusqueda()
    {
        TESTSTORE_OPEN_FRESH(t);
        firmar();
        articulo(t, "A1", 10, 100, 90, 80, 18, 60);
        teststore::execRaw(t, "INSERT INTO CLIENTES (codigo_cli, nombre_cli, telefono_cli) VALUES ('C7', 'JUAN', '555')");
        auto w = nueva();
        // The hand-off fills the client's name and phone from the CLIENTES row.
        QVERIFY(EntregarTercero(FacturaDestino::Venta, "C7"));
        QCOMPARE(w->tNombre_cli->text(), QString("JUAN"));
        QCOMPARE(w->tTelefono_cli->text(), QString("555"));
        w->bAdicionarArticulo->click();
        // While a line is open, the article hand-off fills the line the same way typing the code
        // does.
        QVERIFY(EntregarArticulo(FacturaDestino::Venta, "A1"));
        QCOMPARE(w->txtDetalle[5]->currentText(), QString("118"));
        w->bActualizarArticulo->click();
        QCOMPARE(w->lvwFactura->count(), 1);
        gModoFormulario = 3;
        // With the form mode at 3, the hand-off is refused.
        QVERIFY(!EntregarTercero(FacturaDestino::Venta, "0"));
        gModoFormulario = 2;
        // Stands in for the clerk at the cash dialog: it types cash equal to the total and closes,
        // so the apply can return.
        fRecibirDinero::alMostrar = [](fRecibirDinero& d) {
            d.tEfectivo->setText(d.tTotal->text());
            d.bCerrar->click();
        };
        escribir(*w, enc::Abono, "118");
        QVERIFY(w->bAplicar_Click());
        fRecibirDinero::alMostrar = {};
        // After the apply the sale refuses hand-offs, and the client box keeps C7.
        QVERIFY(!EntregarTercero(FacturaDestino::Venta, "0"));
        QCOMPARE(caja(*w, enc::Tercero), QString("C7"));
    }

    // A code with an apostrophe reaches the store quoted.
    void codigoConComilla()
    {
        TESTSTORE_OPEN_FRESH(t);
        firmar();
        // The doubled quote in the SQL literal stores the code as O'K.
        teststore::execRaw(t, "INSERT INTO ARTICULOS (codigo_art, descripcion_art, precio_compra, impuesto, precio_venta1, "
                              "precio_venta2, precio_venta3, cantidad, stock_minimo, stock_maximo) "
                              "VALUES ('O''K', 'COMILLA', 1, 0, 9, 9, 9, 5, 0, 0)");
        auto w = nueva();
        linea(*w, "O'K");
        // No message means the look-up of O'K found the article.
        QCOMPARE(msgtest::calls().size(), 0);
        QCOMPARE(w->lvwFactura->count(), 1);
        QCOMPARE(w->lvwFactura->subItem(1, 1), QString("COMILLA"));
    }

    // The line state belongs to the window: closing a viewed sale leaves the
    // line entry that another window is running.
    void estadoPorVentana()
    {
        auto entrando = std::make_unique<EntradaDetalle>();
        entrando->setModo(2);
        LineaFactura l;
        l.codigo_art = "X";
        // Only this window has set a mode and a line, so the global mode and line are its own.
        entrando->setLinea(l);
        {
            EntradaDetalle vista;  // a window that never entered a line
            // A window that never set the mode leaves the global one alone when it lets go.
            vista.Soltar();
        }
        QCOMPARE(gModoDetalle, 2);
        QCOMPARE(gLineaFactura.codigo_art, QString("X"));
        {
            EntradaDetalle otra;
            otra.setModo(3);
            QCOMPARE(gModoDetalle, 3);
        }
        // Destroying the window that set the mode last clears the mode to 0, even though entrando
        // had set 2 before.
        QCOMPARE(gModoDetalle, 0);
        entrando->setModo(1);
        QCOMPARE(gModoDetalle, 1);
        entrando.reset();
        QCOMPARE(gModoDetalle, 0);
    }

    void existeEnLista()
    {
        // An empty list holds no code. The checks below show matches are on the whole code and
        // ignore case.
        ListView lvw;
        QVERIFY(!ExisteEnListView(&lvw, "77"));
        lvw.add(1, "77");
        lvw.add(1, "ab");
        QVERIFY(ExisteEnListView(&lvw, "77"));
        QVERIFY(ExisteEnListView(&lvw, "AB"));
        for (const char* no : {"7", "78", "771"})
            QVERIFY(!ExisteEnListView(&lvw, no));
    }

    // A viewed sale is read-only but for its notes, and closing it leaves
    // the shared modes closed.
    void verYCerrar()
    {
        TESTSTORE_OPEN_FRESH(t);
        firmar();
        articulo(t, "Q", 10, 25, 25, 25, 18, 1);
        fRecibirDinero::alMostrar = [](fRecibirDinero& d) {
            d.tEfectivo->setText(d.tTotal->text());
            d.bCerrar->click();
        };
        {
            auto w = nueva();
            linea(*w, "Q");
            // The full total: 25 plus the 4.5 tax rounded to 4, giving 29.
            escribir(*w, enc::Abono, "29");
            QVERIFY(w->bAplicar_Click());
        }
        fRecibirDinero::alMostrar = {};
        // Built with new so the global mode can be set just before delete.
        auto* w = new fVentas;
        // Loads stored sale 1 into the window, which reports it as Cancelada with its one line.
        w->MostrarFactura("1");
        QCOMPARE(caja(*w, enc::Numero), QString("1"));
        QCOMPARE(caja(*w, enc::Total), QString("29"));
        QCOMPARE(caja(*w, enc::Estado), QString("Cancelada"));
        QVERIFY(!w->ComboNcf->isVisibleTo(w));
        QVERIFY(!w->bAceptar->isEnabled());
        QCOMPARE(w->lvwFactura->count(), 1);
        msgtest::clear();
        // On a viewed sale, this press shows no message.
        w->bFactura_Click();
        QVERIFY(msgtest::calls().isEmpty());
        gModoDetalle = 2;  // another window entering a line
        delete w;
        QCOMPARE(gModoFormulario, 0);
        QCOMPARE(gModoDetalle, 2);

        auto w2 = nueva();
        msgtest::clear();
        // A new sale must be applied before it can give a receipt.
        w2->bRecibo_Click();
        QCOMPARE(msgtest::texts(), QStringList{"Presione el comando 'Aplicar' para continuar"});
        // Leaving the date box with a day that does not exist.
        escribir(*w2, enc::Fecha, "31/02/2024");
        msgtest::clear();
        // The focus-out is sent directly, so the date check runs without any real focus change.
        QFocusEvent salida(QEvent::FocusOut);
        QApplication::sendEvent(w2->txt[enc::Fecha], &salida);
        QCOMPARE(msgtest::texts(), QStringList{"Ingrese una fecha válida"});
        // The impossible date is replaced by today's date.
        QCOMPARE(caja(*w2, enc::Fecha), QDate::currentDate().toString("dd/MM/yyyy"));
    }
};

int main(int argc, char** argv)
{
    // The widgets under test need a QApplication to exist before any window is built.
    QApplication app(argc, argv);
    TstLineas t;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&t, argc, argv);
}

#include "tst_lineas.moc"
