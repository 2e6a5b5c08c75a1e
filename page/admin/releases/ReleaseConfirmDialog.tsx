import { Loader2, TriangleAlert } from "lucide-react";
import { AlertDialog, AlertDialogContent, AlertDialogDescription, AlertDialogFooter, AlertDialogHeader, AlertDialogTitle, Button } from "../../core/ui";
import { confirmationTexts } from "./confirmation-texts";
import type { ReleaseConfirmation } from "./release-records";

/** Asks before a publication or a critical-flag change; stays open until the change succeeds. */
export function ReleaseConfirmDialog({
  confirmation,
  busy,
  onCancel,
  onConfirm,
}: {
  confirmation: ReleaseConfirmation | null;
  busy: boolean;
  onCancel: () => void;
  onConfirm: (confirmation: ReleaseConfirmation) => void;
}) {
  const texts = confirmation ? confirmationTexts(confirmation) : null;
  return (
    <AlertDialog open={confirmation !== null} onOpenChange={(open) => !open && onCancel()}>
      <AlertDialogContent data-slot="release-confirm">
        {confirmation && texts && (
          <>
            <AlertDialogHeader>
              <AlertDialogTitle className="flex items-center gap-2 font-sans">
                <TriangleAlert className="size-5 text-destructive" aria-hidden="true" />
                {texts.title}
              </AlertDialogTitle>
              <AlertDialogDescription>{texts.description}</AlertDialogDescription>
            </AlertDialogHeader>
            <AlertDialogFooter>
              <Button variant="outline" disabled={busy} onClick={onCancel}>
                Cancelar
              </Button>
              <Button variant={confirmation.critical ? "destructive" : "default"} disabled={busy} onClick={() => onConfirm(confirmation)}>
                {busy && <Loader2 className="animate-spin" aria-hidden="true" />}
                {texts.confirm}
              </Button>
            </AlertDialogFooter>
          </>
        )}
      </AlertDialogContent>
    </AlertDialog>
  );
}
