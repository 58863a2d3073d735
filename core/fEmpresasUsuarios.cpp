/*
 * Runs a modal dialog that lists, adds, edits and deletes companies, their NCF ranges and their
 * users in the store. Most statements are built in the shared gSQL and read back through the
 * shared gRecordset. Choosing a company loads its boxes, copies its code into the user section's
 * company box and refills the NCF and user lists, so the sections cascade from company to range to
 * user. Each section's add, edit and skip buttons go through Entrar and Modo; its update button
 * validates the boxes, builds the target statement and a Resguardo of store checks, and hands both
 * to Guardar. The llenando_ and limpiando_ flags stop list refills and box clearing from running
 * the click and look-up handlers.
 */
#include "fEmpresasUsuarios.h"

#include "Claves.h"
#include "mAdministracion.h"
#include "mFuncionesCajas.h"
#include "mFunciones_listas.h"
#include "mSesion.h"
#include "mVentanas.h"
#include "msgbox.h"
#include "textfmt.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>

namespace {

// Text made only of whitespace counts as blank, so a description of spaces is refused.
bool enBlanco(const QString& s) { return s.trimmed().isEmpty(); }

// Writes only a text that differs, so an unchanged value fires no textChanged; the look-up
// handlers rely on this to stop re-running themselves.
void setTexto(QLineEdit* t, const QString& s)
{
    if (t->text() != s)
        t->setText(s);
}

const QString kNoActualizado = QStringLiteral("No se actualizó el registro");

// Asks, then deletes the row; false when the store refused.
bool Borrar(ado::RecordsetPtr rs, const QString& pregunta)
{
    // Any answer but Yes also returns true, so callers go on to clear the boxes and reload the
    // list as they do after a delete.
    if (MsgBox(pregunta, MsgStyle::QuestionNoDefault) != MsgResult::Yes)
        return true;
    // The error state is cleared first, so ControlErrores handles only what the delete itself
    // left.
    Err.Clear();
    if (Trap([&] { rs->Delete(); }))
        return true;
    ControlErrores();
    return false;
}

}  // namespace

fEmpresasUsuarios::fEmpresasUsuarios(QWidget* parent) : QDialog(parent)
{
    setupUi(this);
    // Number-only key filters go on the company code, the invoice and NCF counters, the range
    // numbers and the user section's two codes; AjustarCajas then gets each section's boxes with
    // the table they write.
    for (int i : {0, 12, 13, 15, 16, 17})
        FiltrarTeclasNumero(txtEmpresas[i]);
    for (int i = 2; i <= 4; ++i)
        FiltrarTeclasNumero(ncf[i]);
    FiltrarTeclasNumero(txtUsuarios[0]);
    FiltrarTeclasNumero(txtUsuarios[1]);
    AjustarCajas(cajas(txtEmpresas, 18), QStringLiteral("empresas"));
    AjustarCajas(cajas(ncf, 6), QStringLiteral("ncfs"), 1);
    AjustarCajas(cajas(txtUsuarios, 5), QStringLiteral("usuarios"));
    AjustarCajas({tPassword}, QStringLiteral("usuarios"), 3);

    // ---- handlers ----
    connect(cbEmpresas, &QComboBox::activated, this, [this] { cbEmpresas_Click(); });
    connect(cbUsuarios, &QComboBox::activated, this, [this] { cbUsuarios_Click(); });
    connect(bCerrar, &QPushButton::clicked, this, &fEmpresasUsuarios::bCerrar_Click);
    connect(bAdicionarEmpresa, &QPushButton::clicked, this, &fEmpresasUsuarios::bAdicionarEmpresa_Click);
    connect(bActualizarEmpresa, &QPushButton::clicked, this, &fEmpresasUsuarios::bActualizarEmpresa_Click);
    connect(bOmitirEmpresa, &QPushButton::clicked, this, &fEmpresasUsuarios::bOmitirEmpresa_Click);
    connect(bEditarEmpresa, &QPushButton::clicked, this, &fEmpresasUsuarios::bEditarEmpresa_Click);
    connect(bEliminarEmpresa, &QPushButton::clicked, this, &fEmpresasUsuarios::bEliminarEmpresa_Click);
    connect(bAdicionarNcf, &QPushButton::clicked, this, &fEmpresasUsuarios::bAdicionarNcf_Click);
    connect(bActualizarNcf, &QPushButton::clicked, this, &fEmpresasUsuarios::bActualizarNcf_Click);
    connect(bOmitirNcf, &QPushButton::clicked, this, &fEmpresasUsuarios::bOmitirNcf_Click);
    connect(bEditarNcf, &QPushButton::clicked, this, &fEmpresasUsuarios::bEditarNcf_Click);
    connect(bEliminarNcf, &QPushButton::clicked, this, &fEmpresasUsuarios::bEliminarNcf_Click);
    connect(bAdicionarUsuario, &QPushButton::clicked, this, &fEmpresasUsuarios::bAdicionarUsuario_Click);
    connect(bActualizarUsuario, &QPushButton::clicked, this, &fEmpresasUsuarios::bActualizarUsuario_Click);
    connect(bOmitirUsuario, &QPushButton::clicked, this, &fEmpresasUsuarios::bOmitirUsuario_Click);
    connect(bEditarUsuario, &QPushButton::clicked, this, &fEmpresasUsuarios::bEditarUsuario_Click);
    connect(bEliminarUsuario, &QPushButton::clicked, this, &fEmpresasUsuarios::bEliminarUsuario_Click);
    // A QPushButton has no focus signal, so eventFilter catches focus arriving on the user delete
    // button.
    bEliminarUsuario->installEventFilter(this);
    conectarLista(lstEmpresas, &fEmpresasUsuarios::lstEmpresas_Click);
    conectarLista(ncfList, &fEmpresasUsuarios::ncfList_Click);
    conectarLista(lstUsuarios, &fEmpresasUsuarios::lstUsuarios_Click);
    // Any change to idncf, typed or set by code, reloads the range; bActualizarNcf_Click blocks
    // its signals when it writes a new ID.
    connect(idncf, &QLineEdit::textChanged, this, [this] { idncf_Change(); });
    // Only the company and name boxes of the user section have change handlers; its other boxes
    // are plain fields.
    connect(txtUsuarios[0], &QLineEdit::textChanged, this, [this] { txtUsuarios_Change(0); });
    connect(txtUsuarios[2], &QLineEdit::textChanged, this, [this] { txtUsuarios_Change(2); });
}

void fEmpresasUsuarios::conectarLista(QListWidget* lst, void (fEmpresasUsuarios::*click)())
{
    // A click runs the handler once, on release, also on the row already
    // chosen; a row chosen by the keyboard or by the program runs it too.
    // The row the list makes current, unchosen, when Tab brings the focus in
    // is no choice: it would empty the box being typed.
    connect(lst, &QListWidget::itemClicked, this, [this, click] { (this->*click)(); });
    connect(lst, &QListWidget::currentRowChanged, this, [this, lst, click](int fila) {
        // No mouse button held means the change came from the keyboard or the program, since
        // itemClicked already handles a click; this keeps one click from running the handler
        // twice, and llenando_ silences the row changes a refill makes.
        if (fila >= 0 && !llenando_ && QApplication::mouseButtons() == Qt::NoButton && lst->item(fila)->isSelected())
            (this->*click)();
    });
}

bool fEmpresasUsuarios::eventFilter(QObject* o, QEvent* e)
{
    if (o == bEliminarUsuario && e->type() == QEvent::FocusIn) {
        // Focus coming back when a message box closes is no entry.
        const Qt::FocusReason r = static_cast<QFocusEvent*>(e)->reason();
        if (r != Qt::ActiveWindowFocusReason && r != Qt::PopupFocusReason)
            bEliminarUsuario_GotFocus();
    }
    // The base result is returned, so the focus event still reaches the button.
    return QDialog::eventFilter(o, e);
}

QString fEmpresasUsuarios::Seleccion(const QListWidget* lst)
{
    // Only a current item that is also selected counts; a current but unselected row gives an
    // empty string.
    const QListWidgetItem* it = lst->currentItem();
    return it && it->isSelected() ? it->text() : QString();
}

// Collects the first n boxes of a fixed array into the BoxArray the box helpers take; n must not
// exceed that array's length, 18, 6 or 5 here.
BoxArray fEmpresasUsuarios::cajas(QLineEdit* const* boxes, int n) const
{
    BoxArray a;
    for (int i = 0; i < n; ++i)
        a.append(boxes[i]);
    return a;
}

void fEmpresasUsuarios::Modo(const Seccion& s, qint32 modo)
{
    *s.modo = modo;
    // Mode 3 enables add and edit and disables update and skip; any other mode does the reverse,
    // so the buttons only let the user leave the current state. The delete button is never
    // touched.
    const bool quieto = modo == 3;
    s.adicionar->setEnabled(quieto);
    s.actualizar->setEnabled(!quieto);
    s.omitir->setEnabled(!quieto);
    s.editar->setEnabled(quieto);
}

fEmpresasUsuarios::Seccion fEmpresasUsuarios::empresa()
{
    // Company section: 18 boxes, with columns 12 and 13 as counters, the purchase and sale
    // consecutives that bActualizarEmpresa_Click names.
    return {&gModoEmpresa, bAdicionarEmpresa, bActualizarEmpresa, bOmitirEmpresa, bEditarEmpresa,
            &fEmpresasUsuarios::LimpiarEmpresa, &fEmpresasUsuarios::CargarListaEmpresas, txtEmpresas, 18, &cargadoEmpresa_,
            &filaEmpresa_, {12, 13}};
}
fEmpresasUsuarios::Seccion fEmpresasUsuarios::rango()
{
    // Range section: the six ncf boxes, with column 4, the current consecutive, as its only
    // counter.
    return {&gModoNcf, bAdicionarNcf, bActualizarNcf, bOmitirNcf, bEditarNcf,
            &fEmpresasUsuarios::LimpiarNcf, &fEmpresasUsuarios::CargarListaNcf, ncf, 6, &cargadoNcf_, &filaNcf_, {4}};
}
fEmpresasUsuarios::Seccion fEmpresasUsuarios::usuario()
{
    // User section: five boxes and no counter columns to reset in its loaded row.
    return {&gModoUsuario, bAdicionarUsuario, bActualizarUsuario, bOmitirUsuario, bEditarUsuario,
            &fEmpresasUsuarios::LimpiarUsuario, &fEmpresasUsuarios::CargarListaUsuarios, txtUsuarios, 5, &cargadoUsuario_,
            &filaUsuario_, {}};
}

void fEmpresasUsuarios::Cargada(const Seccion& s, ado::Recordset& rs, int primera)
{
    // Copies the row from column primera on, at most s.n values, then resets the counter entries,
    // whose stored values other workstations may move. Example: for the range section with primera
    // 1, store columns 1 to 6 become entries 0 to 5, and entry 4 is reset.
    const FilaCargada fila = LeerFila(rs);
    s.fila->clear();
    for (int i = primera; i < fila.size() && i - primera < s.n; ++i)
        s.fila->append(fila[i]);
    for (int k : s.contadores)
        if (k < s.fila->size())
            (*s.fila)[k].reset();
}

void fEmpresasUsuarios::Entrar(const Seccion& s, qint32 modo)
{
    Modo(s, modo);
    // Skip clears as add does, so the boxes no longer show the record that was loaded.
    if (modo != 1)
        (this->*s.limpiar)();
}

bool fEmpresasUsuarios::Guardar(const Seccion& s, const Resguardo& r)
{
    // Box texts are read first, then r.valores overrides single boxes; the user password hash
    // travels this way.
    ValoresCajas valores = LeerCajas(cajas(s.cajas, s.n));
    for (auto it = r.valores.cbegin(); it != r.valores.cend(); ++it)
        valores[it.key()] = it.value();
    // A sale on another workstation may have moved a counter since the
    // load: one left alone keeps what is stored, one typed over must start
    // from what was loaded.
    const RevisionGuardar revision{r.otro, r.actual, r.contadores, *s.cargado};
    using Estado = ResultadoGuardar::Estado;
    // The loaded row is passed only when editing; an add compares against none.
    const ResultadoGuardar res = GuardarRevisado(valores, gSQL, *s.modo, *s.modo == 1 ? *s.fila : FilaCargada(), revision);
    switch (res.estado) {
    case Estado::Guardado:
        break;
    case Estado::Duplicado:
        Err.Set(ado::err::Duplicate, QStringLiteral("El código pertenece a otro registro"));
        ControlErrores();
        MsgBox(QStringLiteral("Error en Update de la Función DatosActualizados en el módulo 'mFunciones'"));
        MsgBox(kNoActualizado, MsgStyle::Exclamation);
        return false;
    // Example: an edited company whose sale consecutive moved elsewhere names "El consecutivo
    // actual en factura de venta" with its value as stored now; the boxes keep what was typed.
    case Estado::Movido:
        MsgBox(r.nombres[res.movida] + QStringLiteral(" cambió en otra estación desde que se cargó el registro (ahora es ") + res.ahora
                   + QStringLiteral("). Cárguelo de nuevo e inténtelo otra vez"),
               MsgStyle::Exclamation);
        return false;
    case Estado::Fallo:
        MsgBox(kNoActualizado, MsgStyle::Exclamation);
        return false;
    }
    // The saved row is taken from the recordset left in gRecordset after the save.
    const ado::RecordsetPtr guardada = gRecordset;
    // The next edit starts from the row as this save left it.
    Cargada(s, *guardada);
    // The section now holds the row as stored.
    s.cargado->clear();
    // Each box gets the value the store now holds, an absent one as empty, and that text becomes
    // the loaded state. This runs before the section goes idle, so the user name box's change
    // handler finds gModoUsuario not 3 and looks nothing up.
    for (int i = 0; i < s.n; ++i) {
        setTexto(s.cajas[i], res.valores.value(i).value_or(QString()));
        s.cargado->append(s.cajas[i]->text());
    }
    // Idle only after a save that took; each refusal above returns with the section still in its
    // mode, so the typing can be corrected.
    Modo(s, 3);
    (this->*s.cargar)();
    return true;
}

void fEmpresasUsuarios::Llenar(QListWidget* lst, const QString& sql, const QString& campo)
{
    // A failed open or an empty result adds nothing; callers clear the list beforehand and set
    // llenando_ around the call.
    if (AbrirRecordset(sql) && gRecordset->RecordCount() > 0) {
        ado::Recordset& rs = *gRecordset;
        for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext())
            lst->addItem(rs.Fields(campo).Text());
    }
}

// ---- window ----

void fEmpresasUsuarios::Form_Load()
{
    // All three sections start idle; only the company list is refilled, and the other lists wait
    // for a company to be chosen.
    gModoEmpresa = 3;
    gModoUsuario = 3;
    gModoNcf = 3;
    CargarListaEmpresas();
}

void fEmpresasUsuarios::bEliminarUsuario_GotFocus()
{
    // The focus passing over the button (Tab, a disabled button handing it
    // on) never throws away a record being added or edited.
    if (gModoEmpresa != 3 || gModoNcf != 3 || gModoUsuario != 3)
        return;
    Form_Load();
}

void fEmpresasUsuarios::bCerrar_Click() { reject(); }

void fEmpresasUsuarios::Mostrar(QWidget* parent)
{
    // The single window from Ventana is reused: a second call while it is showing returns at once
    // instead of entering exec again.
    fEmpresasUsuarios& w = Ventana<fEmpresasUsuarios>();
    if (w.isVisible())
        return;
    // Passing the window's own flags keeps it a separate dialog window, since setParent without
    // flags resets them and would embed it in the parent.
    if (parent && w.parentWidget() != parent)
        w.setParent(parent, w.windowFlags());
    w.Form_Load();
    // The guard tells whether the window still exists when exec returns, before CerrarVentana
    // closes it.
    QPointer<fEmpresasUsuarios> guard(&w);
    // The hook runs from the event loop that exec starts, so it sees the window already shown.
    if (alMostrar)
        QTimer::singleShot(0, &w, [&w] { alMostrar(w); });
    w.exec();
    if (guard)
        CerrarVentana(guard);
}

// ---- companies ----

void fEmpresasUsuarios::CargarListaEmpresas()
{
    // llenando_ keeps the row changes from clear() and the refill from loading a company.
    llenando_ = true;
    lstEmpresas->clear();
    Llenar(lstEmpresas, QStringLiteral("Select nombre_emp from empresas"), QStringLiteral("nombre_emp"));
    llenando_ = false;
}

void fEmpresasUsuarios::LimpiarEmpresa()
{
    // Only boxes 0 to 10: the costing method (11), the consecutives (12, 13) and the hidden boxes
    // 14 to 17 keep their values.
    for (int i = 0; i <= 10; ++i)
        txtEmpresas[i]->clear();
}

void fEmpresasUsuarios::lstEmpresas_Click()
{
    const QString nombre = Seleccion(lstEmpresas);
    // The name box takes the choice even when no row matches it; the other boxes then keep their
    // old values.
    setTexto(txtEmpresas[1], nombre);
    gSQL = QStringLiteral("Select * from empresas where nombre_emp = ") + SqlStr(nombre);
    if (AbrirRecordset(gSQL) && gRecordset->RecordCount() > 0) {
        QStringList fila;
        // Columns past FieldCount come out empty, so all 18 boxes are written.
        for (int i = 0; i < 18; ++i)
            fila << (i < gRecordset->FieldCount() ? gRecordset->Fields(i).Text() : QString());
        const ado::RecordsetPtr leido = gRecordset;
        for (int i = 0; i < 18; ++i)
            txtEmpresas[i]->setText(fila[i]);
        // cargadoEmpresa_ is what bActualizarEmpresa_Click compares the typed code against when
        // editing.
        cargadoEmpresa_ = fila;
        Cargada(empresa(), *leido);
        cbEmpresas->setEditText(txtEmpresas[11]->text());
    }
    // CargarListaNcf filters on this box too, so it is written first; a changed code already
    // reloads the users through txtUsuarios_Change(0), and the explicit reloads cover an unchanged
    // one.
    setTexto(txtUsuarios[0], txtEmpresas[0]->text());
    CargarListaNcf();
    CargarListaUsuarios();
}

void fEmpresasUsuarios::cbEmpresas_Click() { txtEmpresas[11]->setText(cbEmpresas->currentText()); }

// Add is mode 2, edit 1 and skip 3; Modo and Guardar act on the same numbers.
void fEmpresasUsuarios::bAdicionarEmpresa_Click() { Entrar(empresa(), 2); }

void fEmpresasUsuarios::bEditarEmpresa_Click() { Entrar(empresa(), 1); }

void fEmpresasUsuarios::bOmitirEmpresa_Click() { Entrar(empresa(), 3); }

void fEmpresasUsuarios::bActualizarEmpresa_Click()
{
    // Empty boxes 15 to 17, limited as NCF numbers below, become 0 so they pass those limits.
    for (int i = 15; i <= 17; ++i)
        if (txtEmpresas[i]->text().isEmpty())
            txtEmpresas[i]->setText(QStringLiteral("0"));
    // txtEmpresas[11] is set by a choice in cbEmpresas or by a load; only these three spellings
    // pass.
    const QString metodo = txtEmpresas[11]->text();
    if (metodo != QLatin1String("PromedioPonderado") && metodo != QLatin1String("PromedioSimple")
        && metodo != QLatin1String("UltimoPrecio")) {
        MsgBox(QStringLiteral("Seleccione el Método para el costeo del Inventario"), MsgStyle::Exclamation);
        return;
    }
    // The code goes into the statement: a plain whole number. Numbers the
    // store would refuse or change (empty, sign, decimals, too large) are
    // refused here, naming their box.
    const QString codigo = txtEmpresas[0]->text();
    const LimitesCajas limites{{0, {0, kMaxCodigoEmpresa}}, {12, {0, kMaxNumeroFactura}}, {13, {0, kMaxNumeroFactura}},
                               {15, {0, kMaxNumeroNCF}},    {16, {0, kMaxNumeroNCF}},     {17, {0, kMaxNumeroNCF}}};
    // When editing, the loaded boxes go along to CajasValidas; an add passes an empty list.
    if (!CajasValidas(cajas(txtEmpresas, 18), QStringLiteral("empresas"), gModoEmpresa == 1 ? cargadoEmpresa_ : QStringList(), 0,
                      limites))
        return;
    // The message comes before the save is tried, so it shows also when the save is refused.
    MsgBox(QStringLiteral("El método para el costeo del inventario en esta empresa será ") + metodo, MsgStyle::Exclamation);
    // codigo goes into the statement unquoted, which is why it had to pass the integer limits
    // above.
    gSQL = QStringLiteral("Select * from empresas where codigo_emp = ") + codigo;
    Resguardo r;
    // Example: loaded code 5 and typed 5 is the same row, so the stored consecutives 12 and 13 are
    // checked; typed 6, or no loaded row, makes r.otro look for a row that already holds the typed
    // code.
    if (gModoEmpresa == 1 && !codigo.isEmpty()) {
        if (cargadoEmpresa_.isEmpty() || codigo.toLongLong() != cargadoEmpresa_[0].toLongLong())
            r.otro = QStringLiteral("Select codigo_emp from empresas where codigo_emp = ") + codigo;
        else
            r = {{}, QStringLiteral("Select consecutivo_compra, consecutivo_venta from empresas where codigo_emp = ") + codigo,
                 {12, 13}, {QStringLiteral("El consecutivo actual en factura de compra"), QStringLiteral("El consecutivo actual en factura de venta")},
                 {}};
    }
    if (Guardar(empresa(), r))
        ReleerDatosEmpresa();  // the session's company: the next document prints what it says now
}

void fEmpresasUsuarios::bEliminarEmpresa_Click()
{
    const QString codigo = txtEmpresas[0]->text();
    if (codigo.isEmpty()) {
        MsgBox(QStringLiteral("Seleccione la empresa a eliminar"), MsgStyle::Exclamation);
        return;
    }
    // A false gate ends the delete without a message here.
    if (!PuertaAdministrador())
        return;
    bool encontrada = false;
    // The code must be a whole number before it goes unquoted into the statement; one that fails
    // counts as not found.
    if (EsEnteroValido(codigo, kMaxCodigoEmpresa)) {
        gSQL = QStringLiteral("Select * from empresas where codigo_emp = ") + codigo;
        encontrada = AbrirRecordset(gSQL) && gRecordset->RecordCount() > 0;
    }
    // Any failure to find the row, an invalid code included, is reported as a busy store.
    if (!encontrada) {
        MsgBox(QStringLiteral("Base de Datos Ocupada."), MsgStyle::Exclamation);
        return;
    }
    const ado::RecordsetPtr rs = gRecordset;
    // The session's own company would take the session's invoices with it.
    if (rs->Fields(QStringLiteral("codigo_emp")).Text() == gCodigoEmp) {
        MsgBox(QStringLiteral("No es posible eliminar la empresa con la que ha iniciado la sesión"), MsgStyle::Exclamation);
        return;
    }
    // One statement: the store takes the users and invoices with it, or
    // nothing.
    if (!Borrar(rs, QStringLiteral("Si elimina la empresa seleccionada, se eliminarán sus usuarios, facturas de compra y "
                                   "facturas de venta relacionadas. Está seguro de continuar?")))
        return;
    // Reached after a delete or a No answer; only a delete the store refused keeps the boxes.
    LimpiarEmpresa();
    CargarListaEmpresas();
}

// ---- NCF ranges ----

void fEmpresasUsuarios::CargarListaNcf()
{
    llenando_ = true;
    ncfList->clear();
    // Ranges are filtered by the user section's company box, which lstEmpresas_Click fills with
    // the company code; SqlStr quotes it.
    gSQL = QStringLiteral("Select * from ncfs Where id_sucursal = ") + SqlStr(txtUsuarios[0]->text());
    Llenar(ncfList, gSQL, QStringLiteral("descripcion"));
    llenando_ = false;
}

void fEmpresasUsuarios::LimpiarNcf()
{
    // Box 5, the branch, is left alone; bActualizarNcf_Click rewrites it from the company code
    // before each save.
    for (int i = 0; i <= 4; ++i)
        ncf[i]->clear();
}

void fEmpresasUsuarios::ncfList_Click()
{
    ncf[0]->setText(Seleccion(ncfList));
    idncf_Change();
}

void fEmpresasUsuarios::idncf_Change()
{
    // The range is found by branch and the list's selected description, not by ID or by the
    // description box.
    gSQL = QStringLiteral("Select * from ncfs Where id_sucursal = ") + SqlStr(txtUsuarios[0]->text())
           + QStringLiteral(" and descripcion = ") + SqlStr(Seleccion(ncfList));
    if (!AbrirRecordset(gSQL) || gRecordset->RecordCount() < 1)
        return;
    QStringList fila;
    // Store columns 1 to 6 map to ncf[0] to ncf[5]; the ID is read separately by name.
    for (int i = 1; i <= 6; ++i)
        fila << gRecordset->Fields(i).Text();
    const QString id = gRecordset->Fields(QStringLiteral("ID")).Text();
    const ado::RecordsetPtr leido = gRecordset;
    for (int i = 0; i < 6; ++i)
        ncf[i]->setText(fila[i]);
    cargadoNcf_ = fila;
    Cargada(rango(), *leido, 1);
    // Writing a new ID reruns this handler once; it finds the same row and leaves idncf as it is,
    // so the recursion stops there, and an unchanged ID does not rerun it at all.
    setTexto(idncf, id);
}

void fEmpresasUsuarios::bAdicionarNcf_Click() { Entrar(rango(), 2); }

void fEmpresasUsuarios::bEditarNcf_Click() { Entrar(rango(), 1); }

void fEmpresasUsuarios::bOmitirNcf_Click() { Entrar(rango(), 3); }

void fEmpresasUsuarios::bActualizarNcf_Click()
{
    // The branch comes from the company boxes, not from the user section's company box the list
    // was filtered by.
    const QString sucursal = txtEmpresas[0]->text();
    ncf[5]->setText(sucursal);
    if (enBlanco(ncf[0]->text())) {
        MsgBox(QStringLiteral("Debe introducir una descripción"));
        return;
    }
    for (int i = 2; i <= 4; ++i)
        if (ncf[i]->text().isEmpty())
            ncf[i]->setText(QStringLiteral("0"));
    // A range whose first number lies above its last is for the sale's
    // range check to refuse, not for this save.
    if (!ValidarNumeroColumna(ncf[2]->text(), kMaxNumeroNCF, QStringLiteral("NCF - Desde"))
        || !ValidarNumeroColumna(ncf[3]->text(), kMaxNumeroNCF, QStringLiteral("NCF - Hasta"))
        || !ValidarNumeroColumna(ncf[4]->text(), kMaxNumeroNCF, QStringLiteral("Consecutivo Actual")))
        return;
    gSQL = QStringLiteral("Select descripcion, prefijo, desde, hasta, consecutivo, id_sucursal from ncfs where id_sucursal = ")
           + SqlStr(sucursal);
    // Read before Guardar, which sets gModoNcf to 3 when the save takes.
    const qint32 modo = gModoNcf;
    Resguardo r;
    if (modo == 1) {
        // idncf is only ever "Text1" or a stored ID; "Text1" makes the
        // statement invalid and the store says so.
        gSQL += QStringLiteral(" and ID = ") + idncf->text();
        // Only an ID that is a valid integer gets the consecutive check; 2147483647 is the largest
        // 32-bit signed value.
        if (EsEnteroValido(idncf->text(), 2147483647))
            r = {{}, QStringLiteral("Select consecutivo from ncfs where ID = ") + idncf->text(), {4},
                 {QStringLiteral("El consecutivo actual del NCF")},
                 {}};
    }
    // After an add, the new ID is looked up; an edit keeps the ID it already had.
    if (!Guardar(rango(), r) || modo != 2)
        return;
    // The new range is the one the next edit or delete acts on.
    if (AbrirRecordset(QStringLiteral("Select ID from ncfs where id_sucursal = ") + SqlStr(sucursal)
                       + QStringLiteral(" and descripcion = ") + SqlStr(ncf[0]->text()) + QStringLiteral(" order by ID desc"))
        && gRecordset->RecordCount() > 0) {
        // With several ranges of that description, the highest ID comes first; signals are blocked
        // so writing it does not rerun idncf_Change and reload the boxes just saved.
        const QSignalBlocker sinCarga(idncf);
        idncf->setText(gRecordset->Fields(0).Text());
    }
}

void fEmpresasUsuarios::bEliminarNcf_Click()
{
    if (ncf[0]->text().isEmpty()) {
        MsgBox(QStringLiteral("Seleccione un ncf"), MsgStyle::Exclamation);
        return;
    }
    if (!PuertaAdministrador())
        return;
    // An ID that is not a valid integer skips the delete, but the boxes are still cleared and the
    // list reloaded below.
    if (EsEnteroValido(idncf->text(), 2147483647)) {
        // The branch condition limits the delete to ranges of the company shown.
        gSQL = QStringLiteral("Select * from ncfs where id_sucursal = ") + SqlStr(txtEmpresas[0]->text())
               + QStringLiteral(" and ID = ") + idncf->text();
        if (AbrirRecordset(gSQL) && gRecordset->RecordCount() > 0) {
            // Whatever Borrar returns, the boxes are cleared and the list reloaded after it.
            Borrar(gRecordset, QStringLiteral("Está seguro de continuar?"));
        }
    }
    LimpiarNcf();
    CargarListaNcf();
}

// ---- users ----

void fEmpresasUsuarios::CargarListaUsuarios()
{
    llenando_ = true;
    lstUsuarios->clear();
    const QString empresa = txtUsuarios[0]->text();
    // A code that is not a whole number leaves the list empty, since it would go unquoted into the
    // statement.
    if (EsEnteroValido(empresa, kMaxCodigoEmpresa)) {
        gSQL = QStringLiteral("Select * from usuarios Where codigo_emp = ") + empresa;
        Llenar(lstUsuarios, gSQL, QStringLiteral("nombre_usu"));
    }
    llenando_ = false;
}

void fEmpresasUsuarios::LimpiarUsuario()
{
    // Emptying the name is no look-up: the user still chosen in the list
    // would come straight back.
    limpiando_ = true;
    // Box 0, the company, is kept, so the list still belongs to it.
    for (int i = 1; i <= 4; ++i)
        txtUsuarios[i]->clear();
    limpiando_ = false;
    cbUsuarios->setEditText(QString());
    tPassword->clear();
}

void fEmpresasUsuarios::txtUsuarios_Change(int Index)
{
    if (Index == 0) {
        // The box never stays empty: the company's code, or "0" while that
        // one is blank. Rewriting it runs this step again.
        if (enBlanco(txtEmpresas[0]->text()))
            setTexto(txtUsuarios[0], QStringLiteral("0"));
        else if (enBlanco(txtUsuarios[0]->text()))
            setTexto(txtUsuarios[0], txtEmpresas[0]->text());
        // Each pass reloads the list, so a rewrite reloads it twice.
        CargarListaUsuarios();
    } else if (Index == 2) {
        BuscarUsuario();
    }
}

void fEmpresasUsuarios::BuscarUsuario()
{
    // Only idle sections look up, so typing a name while adding or editing keeps the boxes as
    // typed.
    if (gModoUsuario != 3 || limpiando_)
        return;
    const QString empresa = txtUsuarios[0]->text();
    if (!EsEnteroValido(empresa, kMaxCodigoEmpresa))
        return;
    // The user is found by the list's selection, so in idle mode a name typed into box 2 is
    // replaced by the selected user's name.
    gSQL = QStringLiteral("Select * from Usuarios Where codigo_emp = ") + empresa + QStringLiteral(" and nombre_usu = ")
           + SqlStr(Seleccion(lstUsuarios));
    if (!AbrirRecordset(gSQL) || gRecordset->RecordCount() < 1)
        return;
    QStringList fila;
    for (int i = 0; i < 5; ++i)
        fila << gRecordset->Fields(i).Text();
    // The stored password also goes into tPassword, so both password boxes match and an untouched
    // save passes the check in bActualizarUsuario_Click.
    const QString clave = gRecordset->Fields(QStringLiteral("password_usu")).Text();
    const ado::RecordsetPtr leido = gRecordset;
    for (int i = 0; i < 5; ++i)
        setTexto(txtUsuarios[i], fila[i]);
    cargadoUsuario_ = fila;
    Cargada(usuario(), *leido);
    tPassword->setText(clave);
    cbUsuarios->setEditText(fila[4]);
}

void fEmpresasUsuarios::lstUsuarios_Click()
{
    const QString nombre = Seleccion(lstUsuarios);
    if (txtUsuarios[2]->text() != nombre)
        txtUsuarios[2]->setText(nombre);  // its change handler looks the user up
    else
        BuscarUsuario();
}

void fEmpresasUsuarios::cbUsuarios_Click() { txtUsuarios[4]->setText(cbUsuarios->currentText()); }

void fEmpresasUsuarios::bAdicionarUsuario_Click() { Entrar(usuario(), 2); }

void fEmpresasUsuarios::bEditarUsuario_Click() { Entrar(usuario(), 1); }

void fEmpresasUsuarios::bOmitirUsuario_Click() { Entrar(usuario(), 3); }

void fEmpresasUsuarios::bActualizarUsuario_Click()
{
    // Box 3 and tPassword must match exactly; after a load both hold the stored value.
    if (txtUsuarios[3]->text() != tPassword->text()) {
        MsgBox(QStringLiteral("clave incorrecta"));
        return;
    }
    const QString nivel = txtUsuarios[4]->text();
    if (nivel != QLatin1String("Asistente") && nivel != QLatin1String("Administrador")) {
        MsgBox(QStringLiteral("Seleccione el Nivel del Usuario"), MsgStyle::Exclamation);
        return;
    }
    const QString empresa = txtUsuarios[0]->text();
    // The company code goes unquoted into the statements below, so both codes are checked as whole
    // numbers first.
    if (!ValidarEntero(empresa, kMaxCodigoEmpresa, QStringLiteral("El código de la empresa"))
        || !ValidarEntero(txtUsuarios[1]->text(), kMaxNumeroFactura, QStringLiteral("El código del usuario")))
        return;
    const QString codigo = txtUsuarios[1]->text();
    // Only an add checks that the company exists; a failed open ends without a message, and an
    // empty result explains itself.
    if (gModoUsuario == 2) {
        gSQL = QStringLiteral("Select codigo_emp from empresas where codigo_emp = ") + empresa;
        if (!AbrirRecordset(gSQL))
            return;
        if (gRecordset->RecordCount() < 1) {
            MsgBox(QStringLiteral("No existe una empresa con el código ") + empresa
                       + QStringLiteral(". Elija la empresa del usuario en el listado de empresas"),
                   MsgStyle::Exclamation);
            return;
        }
    }
    // Stored as a hash: a box that still holds the stored hash keeps it,
    // anything typed (an empty box too) is hashed. It travels as a field
    // value, never inside the statement.
    Resguardo r;
    const QString clave = txtUsuarios[3]->text();
    // Example: editing with box 3 still equal to the loaded hash keeps it; typing a new password,
    // or any add, stores Cifrar of the text.
    if (gModoUsuario != 1 || cargadoUsuario_.value(3) != clave || !claves::EsCifrada(clave)) {
        const std::optional<QString> hash = claves::Cifrar(clave);
        // A failed hash stops before anything is written.
        if (!hash) {
            MsgBox(kNoActualizado, MsgStyle::Exclamation);
            return;
        }
        r.valores.insert(3, *hash);
    }
    MsgBox(QStringLiteral("Al usuario se le ha asignado el nivel ") + nivel, MsgStyle::Exclamation);
    gSQL = QStringLiteral("Select * from usuarios Where codigo_emp = ") + empresa;
    // An edit targets the row by both codes.
    if (gModoUsuario == 1) {
        gSQL += QStringLiteral(" And codigo_usu =") + SqlStr(codigo);
        // Example: loaded company 3 and user 7; typed company 03 with user 7 is the same key,
        // since companies compare as numbers, while user 8 sets r.otro to check for a row holding
        // the typed key.
        if (cargadoUsuario_.size() < 2 || empresa.toLongLong() != cargadoUsuario_[0].toLongLong() || codigo != cargadoUsuario_[1])
            r.otro = gSQL;
    }
    if (!Guardar(usuario(), r))
        return;
    // Both boxes now hold the stored hash, as after a load.
    tPassword->setText(txtUsuarios[3]->text());
    Conexion().flushOldPages();
}

void fEmpresasUsuarios::bEliminarUsuario_Click()
{
    const QString empresa = txtUsuarios[0]->text(), codigo = txtUsuarios[1]->text();
    if (empresa.isEmpty() || codigo.isEmpty()) {
        MsgBox(QStringLiteral("Seleccione el usuario a eliminar"), MsgStyle::Exclamation);
        return;
    }
    if (!PuertaAdministrador())
        return;
    // A company code that is not a whole number ends without a message, since it would go unquoted
    // into the statement.
    if (!EsEnteroValido(empresa, kMaxCodigoEmpresa))
        return;
    gSQL = QStringLiteral("Select * from Usuarios where codigo_emp = ") + empresa + QStringLiteral(" And codigo_usu =")
           + SqlStr(codigo);
    if (!AbrirRecordset(gSQL) || gRecordset->RecordCount() < 1)
        return;
    const ado::RecordsetPtr rs = gRecordset;
    // The signed-in user would take the session's invoices with it.
    if (rs->Fields(QStringLiteral("codigo_emp")).Text() == gCodigoEmp
        && rs->Fields(QStringLiteral("codigo_usu")).Text() == gCodigoUsu) {
        MsgBox(QStringLiteral("No es posible eliminar el usuario con el que ha iniciado la sesión"), MsgStyle::Exclamation);
        return;
    }
    if (!Borrar(rs, QStringLiteral("Si elimina el Usuario seleccionado, se eliminarán sus facturas de compra y facturas de "
                                   "venta relacionadas. Está seguro de continuar?")))
        return;
    // Reached after a delete or a No answer; only a delete the store refused keeps the boxes.
    LimpiarUsuario();
    CargarListaUsuarios();
}
