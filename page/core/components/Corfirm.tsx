import { X } from "lucide-react";
import { useRef, useState, type KeyboardEvent, type ReactNode } from "react";
import { useTranslation } from "react-i18next";
import {
  AlertDialog,
  AlertDialogContent,
  AlertDialogDescription,
  AlertDialogFooter,
  AlertDialogHeader,
  AlertDialogTitle,
  Button,
  cn,
  type ButtonVariantProps,
} from "../ui";

export type FolderChoice = "all" | "folder_only";

export interface CorfirmProps {
  isOpen: boolean;
  setIsOpen: (open: boolean) => void;
  onCancel: () => void;
  /** Note ids to keep, note ids to delete (both absent without folder notes). */
  onConfirm: (keep?: (string | number)[], remove?: (string | number)[]) => unknown;
  title: string;
  description?: string;
  itemName?: string;
  loadingButton?: boolean;
  dependentItemsCount?: number;
  setFollowupModalOpen?: (open: boolean) => void;
  folderNotes?: { id: string | number }[];
  confirmVariant?: ButtonVariantProps["variant"];
  confirmLabel?: string;
  confirmLoadingLabel?: string;
  /** More content under the question (what else the action takes along). */
  children?: ReactNode;
}

/** The note ids handed to the confirm callback for the chosen folder option. */
export function folderChoiceArguments(choice: FolderChoice, notes: { id: string | number }[]): [(string | number)[]?, (string | number)[]?] {
  if (notes.length === 0) return [];
  const ids = notes.map((n) => n.id);
  return choice === "all" ? [undefined, ids] : [ids, undefined];
}

/** The generic confirmation dialog. */
export function Corfirm({
  isOpen,
  setIsOpen,
  onCancel,
  onConfirm,
  title,
  description,
  itemName,
  loadingButton = false,
  dependentItemsCount,
  setFollowupModalOpen,
  folderNotes = [],
  confirmVariant = "destructive",
  confirmLabel,
  confirmLoadingLabel,
  children,
}: CorfirmProps) {
  const { t } = useTranslation();
  const [choice, setChoice] = useState<FolderChoice>("all");
  const [pending, setPending] = useState(false);
  const confirmRef = useRef<HTMLButtonElement>(null);
  const loading = loadingButton || pending;

  // "all" is chosen again each time the dialog opens.
  const [wasOpen, setWasOpen] = useState(isOpen);
  if (isOpen !== wasOpen) {
    setWasOpen(isOpen);
    if (isOpen) setChoice("all");
  }

  const confirm = async () => {
    if (loading) return;
    if (dependentItemsCount !== undefined && dependentItemsCount > 0 && setFollowupModalOpen) {
      setFollowupModalOpen(true);
      return;
    }
    setPending(true);
    try {
      await onConfirm(...folderChoiceArguments(choice, folderNotes));
    } finally {
      setPending(false);
    }
  };

  const count = folderNotes.length;
  const option = (value: FolderChoice, label: string, explanation: string) => (
    <button
      type="button"
      onClick={() => setChoice(value)}
      aria-pressed={choice === value}
      className={cn("flex flex-col gap-1 rounded-xl border p-3 text-left", choice === value ? "border-primary bg-primary/5" : "border-border")}
    >
      <span className="text-sm font-medium">{label}</span>
      <span className="text-xs text-muted-foreground">{explanation}</span>
    </button>
  );

  return (
    <AlertDialog open={isOpen} onOpenChange={setIsOpen}>
      <AlertDialogContent
        data-slot="corfirm"
        onOpenAutoFocus={(event) => {
          event.preventDefault();
          confirmRef.current?.focus();
        }}
        onKeyDown={(event: KeyboardEvent) => {
          if (event.key === "Enter") {
            event.preventDefault();
            void confirm();
          }
        }}
      >
        <AlertDialogHeader className="pr-8">
          <AlertDialogTitle>{title}</AlertDialogTitle>
          <button type="button" onClick={onCancel} aria-label={t("close", "Fechar")} className="absolute top-4 right-4 rounded-full p-1.5 hover:bg-muted">
            <X className="size-4" aria-hidden="true" />
          </button>
          <AlertDialogDescription className="whitespace-pre-line">
            {description ?? (
              <>
                {t("delete_ask_text", "Tem certeza de que deseja excluir")}{" "}
                <strong className="inline-block max-w-60 truncate align-bottom">“{itemName || t("without_a_name", "Sem nome")}”</strong>?{" "}
                {t("action_is_irreversible", "Esta ação é irreversível.")}
              </>
            )}
          </AlertDialogDescription>
        </AlertDialogHeader>
        {children}
        {count > 0 && (
          <div className="flex flex-col gap-2">
            <p className="text-sm font-medium">{t("folder_has_notes_title", "Esta pasta possui notas. O que deseja fazer?")}</p>
            {option("all", t("delete_all_option", "Excluir pasta e todas as suas notas"), t("A pasta e as notas dentro dela serão excluídas permanentemente.", { count }))}
            {option(
              "folder_only",
              t("preserve_notes_option", "Excluir apenas a pasta e preservar as notas"),
              t('A pasta será excluída e as notas serão movidas para "Todas as notas".', { count }),
            )}
          </div>
        )}
        <AlertDialogFooter>
          <Button variant="outline" onClick={onCancel}>
            {t("cancel_action", "Cancelar")}
          </Button>
          <Button
            ref={confirmRef}
            variant={confirmVariant}
            disabled={loading}
            onClick={() => void confirm()}
            className={cn(confirmVariant === "destructive" && "bg-primary text-white hover:bg-primary/90")}
          >
            {loading ? (confirmLoadingLabel ?? t("deleting_item", "Excluindo...")) : (confirmLabel ?? t("exclude_item", "Excluir"))}
          </Button>
        </AlertDialogFooter>
      </AlertDialogContent>
    </AlertDialog>
  );
}
