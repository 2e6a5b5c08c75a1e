import { useMemo, useState } from "react";
import { Button, Dialog, DialogContent, DialogDescription, DialogFooter, DialogHeader, DialogTitle, Label, Spinner } from "../../core/ui";

export interface MoveTarget {
  id: number;
  name: string;
  emoji?: string;
  color?: string | null;
  children: MoveTarget[];
}

export interface MoveToFolderDialogProps {
  open: boolean;
  onOpenChange: (open: boolean) => void;
  folders: MoveTarget[];
  excludeFolderId?: number;
  title?: string;
  description?: string;
  rootLabel?: string;
  loading?: boolean;
  onConfirm: (folderId: number | null) => void;
}

/** The folders depth-first, without the excluded one and everything below it. */
export function moveChoices(folders: MoveTarget[], excludeFolderId?: number): { id: number; label: string }[] {
  const out: { id: number; label: string }[] = [];
  const visit = (folder: MoveTarget, depth: number) => {
    if (folder.id === excludeFolderId) return;
    out.push({ id: folder.id, label: `${"\u00a0\u00a0".repeat(depth)}${folder.emoji ? `${folder.emoji} ` : ""}${folder.name}` });
    for (const child of folder.children) visit(child, depth + 1);
  };
  for (const folder of folders) visit(folder, 0);
  return out;
}

export function MoveToFolderDialog({ open, onOpenChange, title, description, ...rest }: MoveToFolderDialogProps) {
  return (
    <Dialog open={open} onOpenChange={onOpenChange}>
      <DialogContent data-slot="move-folder" className="sm:max-w-md">
        <DialogHeader>
          <DialogTitle>{title ?? "Mover para..."}</DialogTitle>
          {description && <DialogDescription>{description}</DialogDescription>}
        </DialogHeader>
        {/* Mounted with each opening, so the choice starts at the root. */}
        <MoveChoice {...rest} onCancel={() => onOpenChange(false)} />
      </DialogContent>
    </Dialog>
  );
}

function MoveChoice({
  folders,
  excludeFolderId,
  rootLabel,
  loading = false,
  onConfirm,
  onCancel,
}: Omit<MoveToFolderDialogProps, "open" | "onOpenChange" | "title" | "description"> & { onCancel: () => void }) {
  const [choice, setChoice] = useState("root");
  const choices = useMemo(() => moveChoices(folders, excludeFolderId), [folders, excludeFolderId]);
  return (
    <>
      <Label htmlFor="move-folder-target">Destino</Label>
      <select
        id="move-folder-target"
        className="h-9 w-full rounded-md border border-input bg-transparent px-3 text-sm"
        value={choice}
        onChange={(e) => setChoice(e.target.value)}
      >
        <option value="root">{rootLabel ?? "Raiz (sem pasta)"}</option>
        {choices.map((c) => (
          <option key={c.id} value={String(c.id)}>
            {c.label}
          </option>
        ))}
      </select>
      <DialogFooter>
        <Button type="button" variant="outline" onClick={onCancel}>
          Cancelar
        </Button>
        <Button type="button" disabled={loading} onClick={() => onConfirm(choice === "root" ? null : Number(choice))}>
          {loading && <Spinner />}
          Mover
        </Button>
      </DialogFooter>
    </>
  );
}
