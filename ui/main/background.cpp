// The background picture behind the field: View, "Import Background Picture" and "Remove
// Background Picture". The picture is read by the field window's next redraw (and again at each
// start of a simulation) and shown unscaled from the field's top-left corner.
#include <QDir>
#include <QMetaObject>

#include "storage/paths.h"
#include "ui/main/main_window.h"

namespace ui {

namespace {
constexpr const char* kPictureFilter = "Pictures|*.bmp *.jpg *.jpeg";
}  // namespace

void MDIForm1::LoadPiccy_Click() {
  host_.HideOptionsDialog();
  RenderSwitches& sw = form1_->renderer.sw;
  const std::optional<std::string> chosen =
      world_.Ask().OpenFile("Load a Background picture file", storage::StoredPath(QDir::homePath().toStdString()),
                            kPictureFilter);
  if (chosen) sw.BackPic = QString::fromLocal8Bit(storage::NativePath(world_, *chosen));
  // Also after a cancelled dialog: the picture there was is read again at the next redraw.
  sw.PiccyMode = true;
  sw.Newpic = true;
}

void MDIForm1::removepiccy_Click() {
  RenderSwitches& sw = form1_->renderer.sw;
  sw.BackPic.clear();
  form1_->renderer.LoadBackPicture();
  sw.PiccyMode = false;
  // The picture goes at once: a paused field is drawn again without it.
  RedrawPausedField();
}

void MDIForm1::BackPictureUnreadable(const QString& picture) {
  // A copy: the name may be the one about to be cleared.
  const QString file = picture;
  // The picture is dropped, so the next starts of a simulation do not try it again; the
  // message waits until the frame that found the fault is done.
  RenderSwitches& sw = form1_->renderer.sw;
  sw.BackPic.clear();
  sw.PiccyMode = false;
  QMetaObject::invokeMethod(
      this,
      [this, file] {
        world_.Ask().Message("The background picture " + file.toLatin1().toStdString() +
                             " cannot be read as a picture. The field is shown without it.");
      },
      Qt::QueuedConnection);
}

}  // namespace ui
