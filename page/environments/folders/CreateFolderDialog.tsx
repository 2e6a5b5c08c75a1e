import { useState } from "react";
import { useTranslation } from "react-i18next";
import { Button, Dialog, DialogContent, DialogDescription, DialogFooter, DialogHeader, DialogTitle, Input, Label, Spinner } from "../../core/ui";
import { EnvironmentIconPicker, IconBadge, type IconChoice } from "../operations/EnvironmentIcon";

export interface FolderFormValue {
  name: string;
  emoji: string;
  color?: string;
}

export interface CreateFolderDialogProps {
  open: boolean;
  onOpenChange: (open: boolean) => void;
  title?: string;
  description?: string;
  defaultName?: string;
  defaultEmoji?: string;
  defaultColor?: string | null;
  submitLabel?: string;
  loading?: boolean;
  onSubmit: (value: FolderFormValue) => void;
}

/** A folder's name and look: new folders, sub-folders and edits. */
export function CreateFolderDialog({ open, onOpenChange, title, description, ...form }: CreateFolderDialogProps) {
  return (
    <Dialog open={open} onOpenChange={onOpenChange}>
      <DialogContent data-slot="folder-form" className="sm:max-w-md">
        <DialogHeader>
          <DialogTitle>{title ?? "Nova pasta"}</DialogTitle>
          {description && <DialogDescription>{description}</DialogDescription>}
        </DialogHeader>
        {/* Mounted with each opening, so it starts from the given values. */}
        <FolderForm {...form} onCancel={() => onOpenChange(false)} />
      </DialogContent>
    </Dialog>
  );
}

function FolderForm({
  defaultName = "",
  defaultEmoji = "",
  defaultColor = null,
  submitLabel,
  loading = false,
  onSubmit,
  onCancel,
}: Omit<CreateFolderDialogProps, "open" | "onOpenChange" | "title" | "description"> & { onCancel: () => void }) {
  const { t } = useTranslation();
  const [name, setName] = useState(defaultName);
  const [look, setLook] = useState<IconChoice>({ photo: defaultEmoji, color: defaultColor });
  const canSubmit = name.trim() !== "" && !loading;
  const submit = () => {
    if (!canSubmit) return;
    onSubmit({ name: name.trim(), emoji: look.photo, ...(look.color ? { color: look.color } : {}) });
  };
  return (
    <form
      className="flex flex-col gap-2"
      onSubmit={(event) => {
        event.preventDefault();
        submit();
      }}
    >
      <Label htmlFor="folder-form-name">Nome</Label>
      <div className="flex items-center gap-2">
        <EnvironmentIconPicker value={look} onPick={setLook} label={t("choose_color_or_emoji", "Escolher cor ou emoji")}>
          <IconBadge photo={look.photo} color={look.color} name={name} />
        </EnvironmentIconPicker>
        <Input id="folder-form-name" autoFocus value={name} placeholder="Minha pasta" onChange={(e) => setName(e.target.value)} />
      </div>
      <DialogFooter>
        <Button type="button" variant="outline" onClick={onCancel}>
          Cancelar
        </Button>
        <Button type="submit" disabled={!canSubmit}>
          {loading && <Spinner />}
          {submitLabel ?? "Criar"}
        </Button>
      </DialogFooter>
    </form>
  );
}
