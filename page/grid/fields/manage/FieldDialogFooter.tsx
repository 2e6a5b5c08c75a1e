import { Loader2 } from "lucide-react";
import { useTranslation } from "react-i18next";
import { Button, DialogFooter } from "../../../core/ui";

/** The field dialogs' buttons: an optional delete, cancel, and save with its busy state. */
export function FieldDialogFooter({ busy, onCancel, onSave, onDelete }: { busy: boolean; onCancel: () => void; onSave: () => void; onDelete?: () => void }) {
  const { t } = useTranslation();
  return (
    <DialogFooter>
      {onDelete && (
        <Button type="button" variant="destructive" className="mr-auto" onClick={onDelete}>
          {t("delete_field", { defaultValue: "Excluir campo" })}
        </Button>
      )}
      <Button type="button" variant="outline" onClick={onCancel}>
        {t("cancel", { defaultValue: "Cancelar" })}
      </Button>
      <Button type="button" disabled={busy} onClick={onSave}>
        {busy ? (
          <>
            <Loader2 className="size-4 animate-spin" />
            {t("saving", { defaultValue: "Salvando..." })}
          </>
        ) : (
          t("save", { defaultValue: "Salvar" })
        )}
      </Button>
    </DialogFooter>
  );
}
