// What the sales and purchase invoice windows have in common: the header
// boxes and totals, the line entry and its list, opening, loading, the
// checks before an apply, the annulment and the shutting of the window.
// Each window's form (ui_fVentas, ui_fCompras) creates its widgets where
// that window has them; the window fills in a DatosFactura with its name,
// caption, tables, counters and messages, and supplies the pieces that
// differ: the party and article look-ups, the stock check on a line, and
// the storing of an apply.
#pragma once

#include "mSubRutinas_facturas.h"
#include "mUnidad.h"
#include "ui_fFacturaBase.h"

#include <QWidget>
#include <functional>

namespace ado {
class Recordset;
}

enum class FacturaDestino;

// The names and texts that tell one invoice window from the other.
struct DatosFactura {
    QString formulario;       // "fVentas": the window's name, in the error messages
    QString caption;          // the window's title, the questions' too
    QString tabla;            // header table in the number check
    QString tablaVista;       // header table when loading and annulling
    QString terceros;         // party table joined when loading
    QString codigoTercero;    // its key column
    QString nombreTercero;    // "cliente", in the messages
    QString detalles;         // line table
    QString abonos;           // where the initial payment goes
    QString consecutivo;      // the invoice number counter
    QString listado;          // "ventas": the list to open a new one from
    QString confirmarAnular;  // the question before an annulment
    QString stockAnular;      // stock column an annulment moves
    QString conceptoAnular;   // concept of that movement, before the number
    OrigenMovimiento origenAnular = OrigenMovimiento::VentaAnulada;
    QString yaAnulada;        // after "La factura <n>" when already annulled
    qint32* modoGlobal = nullptr;  // the shared value mirroring the mode
    bool olvidarNuevaAlCerrar = false;
};

// The shared controls are a virtual base: the window's own form derives
// from them too, and the window holds them once.
class fFacturaBase : public QWidget, public virtual Ui_fFacturaBase {
    Q_OBJECT
public:
    ~fFacturaBase() override;

    // A new invoice: mode 2, today's dates, company, user and the next
    // number.
    void AbrirNueva();
    // A stored invoice of the company, by number, for viewing (mode 3); the
    // header stays editable only in its notes.
    void MostrarFactura(const QString& numero);

    // The window's mode (2 new, 3 viewing or applied, 0 annulled or closed).
    qint32 modo() const { return modo_; }
    // True while the window holds a new invoice not yet applied.
    bool nuevaSinAplicar() const { return nueva_; }
    const EntradaDetalle& detalle() const { return detalle_; }
    // The number the invoice was stored or loaded under; "" for none.
    QString numeroGuardado() const { return numero_; }

    // Header.
    virtual void txt_Change(int index);
    void cb3_Click();
    void CalcularTotales();
    bool FacturaYaRegistrada();
    bool ValidarDatosRequeridos();
    // Payment number 1 of invoice numero, the amount paid with it.
    void RegistrarAbonoInicial(const QString& numero);
    // The boxes and the list as they stand.
    Factura LeerFactura() const;
    void EnviarADisplay(const QString& mensaje);

    // Line entry.
    void txtDetalle_Change(int index);
    void txtDetalle1_LostFocus();
    void HabilitarControlesDetalle(qint32 modo);
    void LimpiarCamposDetalle();
    bool LeerDetalleArticulo();
    // The entry row as a line; false when a number does not read.
    bool LeerEntrada(LineaFactura& l) const;
    // The entry row's line checked against the invoice's money (RevisarLinea):
    // false, after the message naming what to change, when it is refused.
    bool LineaEnDinero();
    void AgregarArticuloALista();
    void bAdicionarArticulo_Click();
    void bActualizarArticulo_Click();
    void bOmitir_Click();
    void bEditarArticulo_Click();
    void bEliminarArticulo_Click();
    void lvwFactura_ItemClick(int position);

    // Bottom buttons. bAplicar_Click returns true when the invoice was
    // stored; bAnular_Click when it was annulled.
    virtual bool bAplicar_Click() = 0;
    void bAceptar_Click();
    bool bAnular_Click();
    void bCancelar_Click();

protected:
    // The window's name, caption and fixed frame, from datos.
    explicit fFacturaBase(DatosFactura datos);

    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

    // The wiring both windows share, once the form is set up; the search
    // dialogs hand a party's code back into the party's header box.
    void ConectarComun();
    void RegistrarDestino(FacturaDestino f, std::function<bool()> enCaptura);

    // What differs.
    // Steps of AbrirNueva before the dates and number are written.
    virtual void PrepararNueva() {}
    // Steps of MostrarFactura before the stored invoice is read.
    virtual void PrepararVista() {}
    // Disables the window's own header controls with the rest.
    virtual void BloquearPropios() = 0;
    // The party's name box, which must hold a name before a line is taken.
    virtual QLineEdit* NombreTercero() const = 0;
    // The article look-up of box 1 (its code is appended) and the filling of
    // the line from its row, after description and quantity.
    virtual QString SqlArticulo() const = 0;
    virtual void PonerArticulo(ado::Recordset& rs) = 0;
    // Further checks of an apply against the store, before any question or
    // the cash dialog; true to go on.
    virtual bool AdmiteAplicar() { return true; }
    // Further checks of a line before it is read; true to go on.
    virtual bool LineaAdmitida() { return true; }
    // The number check moves the number box on to numero, the number after
    // the one another workstation took.
    virtual void PasarAlNumero(const QString& numero);
    // The stock check of a line read; true to add it to the list.
    virtual bool StockAdmite(const QString& codigo) = 0;

    // The checks before an apply, up to the number check; false when the
    // apply stops there. saldo gets the balance rounded to cents.
    bool PrepararAplicar(double& saldo);
    // An apply that stops puts the state back to "Nuevo"; always false.
    bool Detener();
    // A line's article another workstation removed: nothing is stored.
    void AvisarArticuloAusente(const QString& codigo);
    // ::NumeroLibre in the window's header table.
    QString NumeroLibre(const QString& numero) const;
    // After the unit: the boxes show the number and NCF the invoice was
    // stored under, and the clerk is told when they are not the ones shown.
    void MostrarGuardadoCon(const QString& numero, const QString& ncf);
    // The window after a stored apply.
    void MarcarAplicada();
    // The invoice the store holds under numero, shown as after its apply.
    void MostrarAplicada(const QString& numero);

    // A unit of this window whose commit went unconfirmed: its apply or its
    // annulment, looked for at the next press of either button.
    enum class Pendiente { Aplicar, Anular };
    // After the unit marked marca failed: true (the clerk told) when its
    // commit went unconfirmed and it is kept to be looked for.
    bool RetenerPendiente(Pendiente tipo, const QString& marca);
    // The kept unit looked for and the window shown as the store holds it;
    // true when it turned out stored.
    bool ResolverPendiente();
    // After an apply marked marca failed in the store: false, the clerk told
    // once, and the unit kept when its commit went unconfirmed.
    bool FalloAlAplicar(const QString& marca);

    void setModo(qint32 m);
    void BloquearEncabezado();
    void FormUnload();
    void ValidarFecha();

    DatosFactura datos_;
    qint32 modo_ = 0;
    bool nueva_ = false;
    QString numero_;
    EntradaDetalle detalle_;
    bool encontrado_ = false;  // the last look-up found the code in box 1
    QString codigoEncontrado_;
    bool enAuto_ = false;
    bool validandoFecha_ = false;
    bool descargada_ = false;
    bool fallo_ = false;  // the last apply failed in the store and Aceptar stops
    UnidadPendiente pendiente_;
    Pendiente tipoPendiente_ = Pendiente::Aplicar;
};

namespace factura {
void Bloquear(QWidget* box, bool bloqueado);
// Discount and amount paid: digits and the decimal point only.
int TeclaDinero(int code);
bool EsEntero(const QString& t);
}  // namespace factura
