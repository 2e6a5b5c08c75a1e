import { useEffect, useRef, useState } from "react";
import { Copy, Loader2, Plus } from "lucide-react";
import { AlertDialog, AlertDialogCancel, AlertDialogContent, AlertDialogDescription, AlertDialogFooter, AlertDialogTitle, Button, Skeleton, toast } from "../../core/ui";
import { currentDateLocale } from "../../core/translations";
import { MainContentLayout } from "../../layout";
import { failureText, useCategoryMutations, useModelCategories, type ModelCategory } from "./admin-api";
import { CategoryFormDialog } from "./CategoryFormDialog";
import { HeaderSearchInput } from "./HeaderSearchInput";
import { displayZone, parseWireTime } from "../../core/time";

const COPIED_MS = 1500;

/** "yyyy-MM-dd HH:mm:ss" as day, month, year, hour and minute in the page's language. */
export function categoryDate(value: string | null | undefined, locale: string): string {
  const moment = parseWireTime(value);
  if (!moment) return "—";
  return new Intl.DateTimeFormat(locale, { day: "2-digit", month: "2-digit", year: "numeric", hour: "2-digit", minute: "2-digit", timeZone: displayZone() }).format(moment);
}

function CopyId({ id }: { id: number }) {
  const [copied, setCopied] = useState(false);
  const timer = useRef<ReturnType<typeof setTimeout> | undefined>(undefined);
  useEffect(() => () => clearTimeout(timer.current), []);
  const copy = async () => {
    try {
      await navigator.clipboard.writeText(String(id));
      setCopied(true);
      clearTimeout(timer.current);
      timer.current = setTimeout(() => setCopied(false), COPIED_MS);
    } catch {
      toast.error("Não foi possível copiar");
    }
  };
  return (
    <span className="flex items-center gap-1.5">
      {id}
      <button type="button" onClick={() => void copy()} className="flex items-center gap-1 rounded px-1 text-xs text-muted-foreground hover:bg-muted" aria-label={copied ? "Copiado" : "Copiar ID"}>
        <Copy className="size-3" aria-hidden="true" />
        {copied ? "Copiado" : "Copiar ID"}
      </button>
    </span>
  );
}

/** The categories of the template catalogue: list, search, create, edit and delete. */
export default function ModelsCategoriesPage() {
  const query = useModelCategories();
  const { remove } = useCategoryMutations();
  const [search, setSearch] = useState("");
  const [editing, setEditing] = useState<ModelCategory | null | "new">(null);
  const [deleting, setDeleting] = useState<ModelCategory | null>(null);
  const locale = currentDateLocale().code ?? "pt-BR";
  const needle = search.trim().toLowerCase();
  const shown = (query.data ?? []).filter((c) => needle === "" || c.name.toLowerCase().includes(needle) || c.slug.toLowerCase().includes(needle));

  return (
    <MainContentLayout
      headerTitle="Categorias"
      headerRightContent={
        <div className="flex items-center gap-2">
          <HeaderSearchInput value={search} onChange={setSearch} placeholder="Buscar categoria..." />
          <Button onClick={() => setEditing("new")}>
            <Plus className="size-4" aria-hidden="true" />
            Nova categoria
          </Button>
        </div>
      }
    >
      <div data-slot="admin-model-categories" className="flex flex-col gap-4 p-6">
        <p className="text-sm text-muted-foreground">Gerencie as categorias usadas nos modelos do catálogo.</p>
        {query.isLoading ? (
          Array.from({ length: 5 }, (_, index) => <Skeleton key={index} className="h-10 w-full" />)
        ) : query.isError ? (
          <div className="py-10 text-center">
            <p className="text-destructive">Falha ao carregar categorias.</p>
            <Button variant="outline" className="mt-2" onClick={() => void query.refetch()}>
              Tentar de novo
            </Button>
          </div>
        ) : shown.length === 0 ? (
          <div className="py-16 text-center">
            <p className="font-semibold">{needle ? "Nenhum resultado" : "Nenhuma categoria"}</p>
            <p className="text-sm text-muted-foreground">{needle ? `Nenhuma categoria corresponde a "${search.trim()}".` : 'Crie a primeira categoria pelo botão "Nova categoria".'}</p>
          </div>
        ) : (
          <table className="w-full text-sm">
            <thead className="text-left text-muted-foreground">
              <tr>
                {["ID", "Título", "Slug", "Criada em", "Cor", "Ações"].map((heading) => (
                  <th key={heading} className="border-b px-2 py-2 font-medium">
                    {heading}
                  </th>
                ))}
              </tr>
            </thead>
            <tbody>
              {shown.map((category) => (
                <tr key={category.id} data-slot="category-row" className="border-b">
                  <td className="px-2 py-2">
                    <CopyId id={category.id} />
                  </td>
                  <td className="px-2 py-2 font-medium">{category.name}</td>
                  <td className="px-2 py-2 text-muted-foreground">{category.slug}</td>
                  <td className="px-2 py-2">{categoryDate(category.created_at, locale)}</td>
                  <td className="px-2 py-2">
                    {category.color ? (
                      <span className="flex items-center gap-2">
                        <span className="size-4 rounded" style={{ backgroundColor: category.color }} />
                        <span className="font-mono text-xs">{category.color}</span>
                      </span>
                    ) : (
                      "—"
                    )}
                  </td>
                  <td className="px-2 py-2">
                    <div className="flex gap-1">
                      <Button size="sm" variant="ghost" onClick={() => setEditing(category)}>
                        Editar
                      </Button>
                      <Button size="sm" variant="ghost" className="text-destructive" onClick={() => setDeleting(category)}>
                        Excluir
                      </Button>
                    </div>
                  </td>
                </tr>
              ))}
            </tbody>
          </table>
        )}
      </div>
      {editing !== null && <CategoryFormDialog category={editing === "new" ? null : editing} onClose={() => setEditing(null)} />}
      {deleting && (
        <AlertDialog open onOpenChange={(open) => !open && setDeleting(null)}>
          <AlertDialogContent>
            <AlertDialogTitle>{`Excluir categoria "${deleting.name}"?`}</AlertDialogTitle>
            <AlertDialogDescription>Essa ação é permanente. Modelos associados perderão essa categoria.</AlertDialogDescription>
            <AlertDialogFooter>
              <AlertDialogCancel>Cancelar</AlertDialogCancel>
              <Button
                variant="destructive"
                disabled={remove.isPending}
                onClick={() =>
                  remove.mutate(deleting.id, {
                    onSuccess: () => {
                      toast.success("Categoria excluída");
                      setDeleting(null);
                    },
                    onError: (failure) => toast.error(failureText(failure, "Erro ao excluir")),
                  })
                }
              >
                {remove.isPending && <Loader2 className="size-4 animate-spin" aria-hidden="true" />}
                Excluir
              </Button>
            </AlertDialogFooter>
          </AlertDialogContent>
        </AlertDialog>
      )}
    </MainContentLayout>
  );
}
