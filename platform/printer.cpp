// Printer contexts over QPrinter. A document is the painter's run on the
// printer: starting the painter starts the job and its first page, a new
// page is asked for at every page after the first, ending the painter sends
// the job.
#include "platform/printer.h"
#include "platform/codec.h"
#include "platform/dc_internal.h"
#include "platform/system.h"

#include <QPainter>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>

// Looks printers up through QPrinterInfo and builds printer contexts whose doc_open, page_open and
// page_count fields gate the job calls. dc_create_printer settles the target and copies the page
// geometry into the record before anything is drawn. Then come dc_start_doc, dc_start_page and
// dc_end_page for each sheet, and dc_end_doc or dc_abort_doc; a call out of turn returns 0 and
// changes nothing.
int printer_count() {
    return (int)QPrinterInfo::availablePrinterNames().size();
}

int printer_name(int i, char *buf, int size) {
    if (!buf || size <= 0) return 0;
    // Emptied before the index is checked, so a caller past the end finds "" in buf as well as the
    // 0.
    buf[0] = 0;
    QStringList names = QPrinterInfo::availablePrinterNames();
    if (i < 0 || i >= names.size()) return 0;
    return qs_to_cp_buf(names[i], buf, size);
}

int printer_exists(const char *name) {
    QPrinterInfo info =
        name && *name ? QPrinterInfo::printerInfo(cp_to_qs(name)) : QPrinterInfo::defaultPrinter();
    return info.isNull() ? 0 : 1;
}

int printer_default_name(char *buf, int size) {
    if (!buf || size <= 0) return 0;
    buf[0] = 0;
    QString name = QPrinterInfo::defaultPrinterName();
    return name.isEmpty() ? 0 : qs_to_cp_buf(name, buf, size);
}

dc_rec *dc_create_printer(const printer_job_rec *job) {
    if (!job) return nullptr;
    QPrinter *pr = nullptr;
    std::string pdf = job->pdf_path;
    QPrinterInfo info;
    if (pdf.empty()) {
        info = job->printer[0] ? QPrinterInfo::printerInfo(cp_to_qs(job->printer))
                               : QPrinterInfo::defaultPrinter();
        // A name that isn't found ends up here too: the job goes to the PDF file, not to the
        // default printer.
        if (info.isNull()) {
            char dir[512];
            plat_temp_dir(dir, sizeof dir);
            pdf = std::string(dir) + "/Tarvex.pdf";
        }
    }
    if (pdf.empty()) {
        pr = new QPrinter(info, QPrinter::HighResolution);
    } else {
        pr = new QPrinter(QPrinter::HighResolution);
        pr->setOutputFormat(QPrinter::PdfFormat);
        pr->setResolution(600);
        pr->setOutputFileName(QString::fromLocal8Bit(pdf.c_str()));
    }
    QPageSize::PageSizeId size = job->paper == PAPER_LEGAL ? QPageSize::Legal
                                 : job->paper == PAPER_A3  ? QPageSize::A3
                                                           : QPageSize::Letter;
    // Paper and orientation must be set before the layout is read below, as both rectangles follow
    // from them: upright Letter at 600 dpi gives a sheet of 5100 x 6600 pixels.
    pr->setPageSize(QPageSize(size));
    pr->setPageOrientation(job->orientation == PRINT_LANDSCAPE ? QPageLayout::Landscape
                                                               : QPageLayout::Portrait);
    pr->setCopyCount(job->copies > 1 ? job->copies : 1);
    pr->setColorMode(job->mono ? QPrinter::GrayScale : QPrinter::Color);
    QRect area = pr->pageLayout().paintRectPixels(pr->resolution());
    QRect sheet = pr->pageLayout().fullRectPixels(pr->resolution());
    dc_rec *dc = dc_new(DC_PRINTER, area.width(), area.height());
    dc->paper_w = sheet.width();
    dc->paper_h = sheet.height();
    // The unprintable margin at the left, in device pixels; drawing starts at the printable area,
    // not at the sheet's edge.
    dc->offset_x = area.left() - sheet.left();
    dc->offset_y = area.top() - sheet.top();
    dc->printer = pr;
    dc->dpi_x = dc->dpi_y = pr->resolution();
    dc->mono = job->mono ? 1 : 0;
    dc->pdf_path = pdf;
    return dc;
}

const char *dc_printer_pdf_path(const dc_rec *dc) {
    return dc && dc->kind == DC_PRINTER ? dc->pdf_path.c_str() : "";
}

int dc_start_doc(dc_rec *dc, const char *doc_name) {
    if (!dc || dc->kind != DC_PRINTER || dc->doc_open) return 0;
    // Set before the painter starts, because that already begins the job.
    dc->printer->setDocName(cp_to_qs(doc_name ? doc_name : ""));
    dc_start_painter(dc, dc->printer);
    if (!dc->painter) return 0;
    dc->doc_open = 1;
    dc->page_count = 0;
    return 1;
}

int dc_start_page(dc_rec *dc) {
    if (!dc || dc->kind != DC_PRINTER || !dc->doc_open || dc->page_open) return 0;
    // The painter's start supplied page one, so with page_count 0 no page is asked for; with 1,
    // newPage makes the second. If it fails, the count and page_open stay as they were.
    if (dc->page_count > 0 && !dc->printer->newPage()) return 0;
    dc->page_open = 1;
    dc->page_count++;
    return 1;
}

int dc_end_page(dc_rec *dc) {
    if (!dc || dc->kind != DC_PRINTER || !dc->page_open) return 0;
    // Only the flag changes; the sheet itself ends with the next newPage or with the painter.
    dc->page_open = 0;
    return 1;
}

int dc_end_doc(dc_rec *dc) {
    if (!dc || dc->kind != DC_PRINTER || !dc->doc_open) return 0;
    dc_end_painter(dc);
    dc->doc_open = dc->page_open = 0;
    return 1;
}

int dc_abort_doc(dc_rec *dc) {
    if (!dc || dc->kind != DC_PRINTER || !dc->doc_open) return 0;
    // Must come while the painter is still active, since ending it would send the job.
    dc->printer->abort();
    dc_end_painter(dc);
    dc->doc_open = dc->page_open = 0;
    return 1;
}

// Frees what a printer context holds beside the record (called by dc_delete).
void dc_printer_free(dc_rec *dc) {
    // A document left open is sent, not aborted, and its painter ends before the printer it draws
    // on is deleted.
    if (dc->doc_open) dc_end_doc(dc);
    delete dc->printer;
    dc->printer = nullptr;
}
