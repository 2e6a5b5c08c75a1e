import { useState } from "react";
import { Button, Dialog, DialogContent, DialogDescription, DialogFooter, DialogHeader, DialogTitle, Input, Label, toast } from "../../core/ui";
import { failureText, useCategoryMutations, type ModelCategory } from "./admin-api";

const DEFAULT_COLOR = "#5a1980";
const HEX = /^#[0-9a-fA-F]{6}$/;

/** Creating or editing a category: its title (the service makes the slug) and its colour. */
export function CategoryFormDialog({ category, onClose }: { category: ModelCategory | null; onClose: () => void }) {
  const { create, update } = useCategoryMutations();
  const [name, setName] = useState(category?.name ?? "");
  const [color, setColor] = useState(category?.color || DEFAULT_COLOR);
  const [hex, setHex] = useState(category?.color || DEFAULT_COLOR);
  const sending = create.isPending || update.isPending;
  const editing = category !== null;

  const submit = () => {
    const input = { name: name.trim(), color };
    const done = {
      onSuccess: () => {
        toast.success(editing ? "Categoria atualizada" : "Categoria criada");
        onClose();
      },
      onError: (failure: unknown) => toast.error(failureText(failure, editing ? "Erro ao atualizar categoria" : "Erro ao criar categoria")),
    };
    if (category) update.mutate({ id: category.id, input }, done);
    else create.mutate(input, done);
  };

  return (
    <Dialog open onOpenChange={(open) => !open && onClose()}>
      <DialogContent data-slot="category-form">
        <DialogHeader>
          <DialogTitle>{editing ? "Editar categoria" : "Nova categoria"}</DialogTitle>
          <DialogDescription>{editing ? "Atualize título e cor da categoria." : "O slug é gerado automaticamente a partir do título."}</DialogDescription>
        </DialogHeader>
        <form
          className="grid gap-3"
          onSubmit={(event) => {
            event.preventDefault();
            if (!sending && name.trim() !== "") submit();
          }}
        >
          <Label htmlFor="category-title">Título</Label>
          <Input id="category-title" autoFocus required maxLength={255} placeholder="Ex.: Vendas" value={name} onChange={(event) => setName(event.target.value)} />
          <Label htmlFor="category-hex">Cor</Label>
          <div className="flex items-center gap-2">
            {/* The browser's own picker offers the saturation area and the hue slider; the text field takes a hex code. */}
            <input
              type="color"
              aria-label="Escolher cor"
              value={color}
              onChange={(event) => {
                setColor(event.target.value);
                setHex(event.target.value);
              }}
              className="h-9 w-12 cursor-pointer rounded border"
            />
            <Input
              id="category-hex"
              value={hex}
              maxLength={7}
              onChange={(event) => {
                setHex(event.target.value);
                if (HEX.test(event.target.value)) setColor(event.target.value.toLowerCase());
              }}
              className="w-32 font-mono"
            />
          </div>
          <DialogFooter>
            <Button type="button" variant="outline" onClick={onClose}>
              Cancelar
            </Button>
            <Button type="submit" disabled={sending || name.trim() === ""}>
              {editing ? "Salvar" : "Criar"}
            </Button>
          </DialogFooter>
        </form>
      </DialogContent>
    </Dialog>
  );
}
