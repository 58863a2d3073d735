// The form both invoice windows share: the controls they both have, and
// the pieces that create them in twips. Each window's own form (Ui_fVentas,
// Ui_fCompras) calls these pieces in the order its Tab order follows and
// says where each goes: header boxes into Frame1, line-entry boxes into
// fraArticulo.
#pragma once

#include "EncabezadoFactura.h"
#include "boxes.h"

#include <QRect>
#include <QString>

class ListView;
class MonthView;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;

struct Ui_fFacturaBase {
    BoxArray txt;  // header box i holds column i (enc::Columna)
    QComboBox* cb3 = nullptr;
    QPushButton* bAbirCalendario = nullptr;
    MonthView* Calendario = nullptr;
    QGroupBox* Frame1 = nullptr;
    QGroupBox* Frame2 = nullptr;
    QLabel* lEmpresaSeleccionada = nullptr;
    QLabel* lUsuarioOperador = nullptr;

    QGroupBox* fraArticulo = nullptr;
    QComboBox* txtDetalle[7] = {};  // 1 to 6
    QLineEdit* tDescripcion_art = nullptr;
    QPushButton* bAbrirAdmArt = nullptr;
    QLabel* ImgArticulo = nullptr;
    QPushButton* bAdicionarArticulo = nullptr;
    QPushButton* bActualizarArticulo = nullptr;
    QPushButton* bOmitir = nullptr;
    QPushButton* bEditarArticulo = nullptr;
    QPushButton* bEliminarArticulo = nullptr;
    QRadioButton* optModoManual = nullptr;
    QRadioButton* optModoPOS = nullptr;
    ListView* lvwFactura = nullptr;

    QPushButton* bAnular = nullptr;
    QPushButton* bAceptar = nullptr;
    QPushButton* bCancelar = nullptr;
    QPushButton* bAplicar = nullptr;

protected:
    // The company and user strip above the header; returns the user's code
    // box.
    struct PosFranja {
        int ancho, empresa, anchoEmpresa, usuario, anchoUsuario, operador, anchoOperador;
    };
    QLineEdit* CrearFranja(QWidget* ventana, const PosFranja& p);
    QLineEdit* Caja(enc::Columna c, int left, int top, int width);
    QLineEdit* CrearEstado();
    void CrearTipo(const QString& etiqueta, int leftEtiqueta, int leftCombo, int widthCombo, int leftForma, int widthForma);
    // Places of the notes and totals block; the first rows are at 5160.
    struct PosTotales {
        int notasTop, notasAncho, notasAlto;
        int etiqueta1, caja1, ancho1;  // net, tax, discount
        int etiqueta2, caja2, ancho2;  // paid, balance, total
        int fila2, fila3, etiquetaTotal, totalTop, totalAlto;
    };
    void CrearTotales(const PosTotales& p);
    void CrearBotonesPie(int top, int height);
    QComboBox* CrearDetalle(int i, int left, int top, int width);
    // The article search button and the description box beside box 1.
    void CrearBuscarArticulo(int left, int top, int leftDescripcion, int widthDescripcion);
    // The article's picture and the manual / automatic entry choice.
    void CrearImagenYModos(const QRect& imagen, const QRect& manual, const QRect& automatico);
    void CrearBotonesDetalle(int top);
    void CrearLista(int left, int top, int width, int height);
    void CrearCalendario(QWidget* ventana);
};

// Pieces of the windows' forms.
namespace factura {
QLabel* Etiqueta(QWidget* padre, const QString& texto, int left, int top, bool negrita = false);
QPushButton* Boton(QWidget* padre, const char* nombre, const QString& texto, int left, int top, int width, int height = 345);
}  // namespace factura
