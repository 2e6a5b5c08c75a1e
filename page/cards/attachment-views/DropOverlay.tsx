import { Upload } from "lucide-react";
import { useTranslation } from "react-i18next";

export function DropOverlay() {
  const { t } = useTranslation();
  return (
    <div data-slot="attachment-drop-overlay" className="pointer-events-none absolute inset-0 z-20 flex flex-col items-center justify-center gap-2 rounded-xl border-2 border-dashed border-primary bg-background/85 text-sm font-medium text-primary">
      <Upload className="size-6" aria-hidden="true" />
      {t("editor_drop_files", "Arraste e solte para anexar")}
    </div>
  );
}
