import { useState } from "react";
import { useLocation, useNavigate } from "react-router";
import { useTranslation } from "react-i18next";
import { ChevronDown, ChevronLeft, ChevronRight, LayoutTemplate, MoreVertical, Search } from "lucide-react";
import { useEnterpriseContext } from "../../companies";
import { useDebounce } from "../../core/hooks";
import {
  AlertDialog,
  AlertDialogAction,
  AlertDialogCancel,
  AlertDialogContent,
  AlertDialogDescription,
  AlertDialogFooter,
  AlertDialogTitle,
  Button,
  cn,
  Dialog,
  DialogContent,
  DialogDescription,
  DialogFooter,
  DialogHeader,
  DialogTitle,
  DropdownMenu,
  DropdownMenuCheckboxItem,
  DropdownMenuContent,
  DropdownMenuItem,
  DropdownMenuSeparator,
  DropdownMenuTrigger,
  Input,
  Label,
  Skeleton,
  Switch,
  Textarea,
  toast,
} from "../../core/ui";
import { useDeleteTemplate, useTemplateCategories, useTemplateList, useUpdateTemplate } from "./template-api";
import { TemplateCard } from "./TemplateCard";
import { CategoryPicker, IconNameField, useCategoryLabel } from "./template-form-parts";
import { modelCategories, type EnvironmentModel } from "./template-record";

const SEARCH_DELAY_MS = 300;
type Tab = "all" | "my";

const messageOf = (failure: unknown) => (failure instanceof Error && failure.message ? failure.message : null);

function TemplateEditDialog({ model, onClose }: { model: EnvironmentModel; onClose: () => void }) {
  const { t } = useTranslation();
  const update = useUpdateTemplate();
  const [name, setName] = useState(model.name ?? "");
  const [description, setDescription] = useState(model.description ?? "");
  const [categories, setCategories] = useState(modelCategories(model).map((c) => c.name));
  const [emoji, setEmoji] = useState(model.icon || model.emoji || "");
  const [color, setColor] = useState(model.color || "#6366f1");
  const [isPublic, setPublic] = useState(Boolean(model.public));
  const ready = name.trim() !== "" && description.trim() !== "" && categories.length > 0 && !update.isPending;
  const save = () =>
    update.mutate(
      { id: model.id, body: { name, description, public: isPublic, category: JSON.stringify(categories), icon: emoji, color: emoji ? "" : color } },
      {
        onSuccess: () => {
          toast.success(t("template_updated_successfully", "Modelo atualizado com sucesso"));
          onClose();
        },
        onError: (failure) => toast.error(messageOf(failure) ?? t("error_updating_template", "Erro ao atualizar modelo")),
      },
    );
  return (
    <Dialog open onOpenChange={(open) => !open && onClose()}>
      <DialogContent>
        <DialogHeader>
          <DialogTitle>{t("edit_template", "Editar modelo")}</DialogTitle>
          <DialogDescription>{t("edit_template_description", "Altere as informações do seu modelo.")}</DialogDescription>
        </DialogHeader>
        <div className="grid gap-3">
          <Label htmlFor="template-name">{t("name", "Nome")}</Label>
          <IconNameField inputId="template-name" name={name} onName={setName} emoji={emoji} onEmoji={setEmoji} color={color} onColor={setColor} />
          <p className="text-xs text-muted-foreground">{emoji ? t("icon_selected_hint", "Ícone selecionado") : t("color_selected_hint", "Cor selecionada")}</p>
          <Label htmlFor="template-description">{t("description_text", "Descrição")}</Label>
          <Textarea id="template-description" value={description} onChange={(event) => setDescription(event.target.value)} />
          <Label>{t("category", "Categoria")}</Label>
          <CategoryPicker value={categories} onChange={setCategories} placeholder={t("select_option", "Selecione uma opção")} />
          <label className="flex items-center justify-between gap-3 text-sm">
            <span>
              {t("public", "Público")}
              <span className="block text-xs text-muted-foreground">{t("template_public_hint", "Modelos públicos podem ser usados por outras empresas.")}</span>
            </span>
            <Switch checked={isPublic} onCheckedChange={setPublic} />
          </label>
        </div>
        <DialogFooter>
          <Button variant="outline" onClick={onClose}>
            {t("cancel_text", "Cancelar")}
          </Button>
          <Button disabled={!ready} onClick={save}>
            {t("save_text", "Salvar")}
          </Button>
        </DialogFooter>
      </DialogContent>
    </Dialog>
  );
}

function DeleteTemplateDialog({ model, onClose }: { model: EnvironmentModel; onClose: () => void }) {
  const { t } = useTranslation();
  const remove = useDeleteTemplate();
  return (
    <AlertDialog open onOpenChange={(open) => !open && onClose()}>
      <AlertDialogContent>
        <AlertDialogTitle>{t("delete_template", "Excluir modelo")}</AlertDialogTitle>
        <AlertDialogDescription>{t("delete_template_confirm", "Tem certeza que deseja excluir este modelo?")}</AlertDialogDescription>
        <AlertDialogFooter>
          <AlertDialogCancel>{t("cancel_text", "Cancelar")}</AlertDialogCancel>
          <AlertDialogAction
            disabled={remove.isPending}
            onClick={(event) => {
              event.preventDefault();
              remove.mutate(model.id, {
                onSuccess: () => {
                  toast.success(t("template_deleted_successfully", "Modelo excluído com sucesso"));
                  onClose();
                },
                onError: (failure) => toast.error(messageOf(failure) ?? t("error_deleting_template", "Erro ao excluir modelo")),
              });
            }}
          >
            {remove.isPending ? t("deleting_text", "Excluindo...") : t("delete_text", "Excluir")}
          </AlertDialogAction>
        </AlertDialogFooter>
      </AlertDialogContent>
    </AlertDialog>
  );
}

/** The company's template catalogue: the public templates and the company's own, by search and category. */
export default function TemplateCatalogPage() {
  const { t } = useTranslation();
  const navigate = useNavigate();
  const location = useLocation();
  const { enterprise } = useEnterpriseContext();
  const initialTab = (location.state as { activeTab?: unknown } | null)?.activeTab === "my" ? "my" : "all";
  const [tab, setTab] = useState<Tab>(initialTab);
  const [text, setText] = useState("");
  const [chosen, setChosen] = useState<string[]>([]);
  const [pageByFilter, setPage] = useState<{ key: string; page: number }>({ key: "", page: 1 });
  const [editing, setEditing] = useState<EnvironmentModel | null>(null);
  const [deleting, setDeleting] = useState<EnvironmentModel | null>(null);
  const search = useDebounce(text, SEARCH_DELAY_MS).trim();
  // Any change of search, categories or tab goes back to the first page.
  const filterKey = JSON.stringify([tab, search, chosen]);
  const page = pageByFilter.key === filterKey ? pageByFilter.page : 1;
  const list = useTemplateList({ page, filter: tab === "my" ? "my" : "public", ...(search ? { search } : {}) });
  const categories = useTemplateCategories();
  const categoryText = useCategoryLabel(chosen, t("all_categories", "Todas as categorias"));
  const templates = (list.data?.templates ?? []).filter(
    (model) => chosen.length === 0 || modelCategories(model).some((category) => chosen.includes(category.name)),
  );
  const lastPage = list.data?.lastPage ?? 1;
  const goTo = (next: number) => setPage({ key: filterKey, page: Math.min(Math.max(1, next), lastPage) });
  const openModel = (model: EnvironmentModel) => void navigate(`/c/${enterprise?.uuid ?? ""}/models/${model.id}`, { state: { template: model } });

  return (
    <div data-slot="template-catalog" className="flex h-full flex-col gap-5 overflow-y-auto p-6">
      <h1 className="text-2xl font-bold">{t("templates_page_title", "Modelos de ambiente")}</h1>
      <div className="flex items-center gap-4 rounded-2xl bg-gradient-to-r from-vorn/15 to-vorn/5 p-5">
        <LayoutTemplate className="size-12 shrink-0 text-vorn" aria-hidden="true" />
        <div>
          <p className="font-semibold">{t("skip_configuration", "Pule a configuração")}</p>
          <p className="text-sm text-muted-foreground">{t("explore_templates_desc", "Explore modelos prontos e crie um ambiente completo em segundos.")}</p>
        </div>
      </div>
      <div className="flex flex-wrap items-center gap-3">
        <div role="tablist" className="flex rounded-lg bg-muted p-1">
          {(["all", "my"] as const).map((entry) => (
            <button
              key={entry}
              type="button"
              role="tab"
              aria-selected={tab === entry}
              onClick={() => setTab(entry)}
              className={cn("rounded-md px-3 py-1 text-sm text-muted-foreground", tab === entry && "bg-background font-medium text-foreground shadow-sm")}
            >
              {entry === "all" ? t("all", "Todos") : t("my_templates", "Meus modelos")}
            </button>
          ))}
        </div>
        <div className="relative min-w-56 flex-1">
          <Search className="pointer-events-none absolute top-2.5 left-2.5 size-4 text-muted-foreground" aria-hidden="true" />
          <Input value={text} onChange={(event) => setText(event.target.value)} placeholder={t("search_templates", "Buscar templates...")} className="pl-8" />
        </div>
        <DropdownMenu>
          <DropdownMenuTrigger asChild>
            <Button variant="outline" className="gap-2 font-normal">
              {categoryText}
              <ChevronDown className="size-4 opacity-60" aria-hidden="true" />
            </Button>
          </DropdownMenuTrigger>
          <DropdownMenuContent align="end" className="w-56">
            <DropdownMenuCheckboxItem checked={chosen.length === 0} onSelect={(event) => event.preventDefault()} onCheckedChange={() => setChosen([])}>
              {t("all_categories", "Todas as categorias")}
            </DropdownMenuCheckboxItem>
            <DropdownMenuSeparator />
            {(categories.data ?? []).map((category) => (
              <DropdownMenuCheckboxItem
                key={category.name}
                checked={chosen.includes(category.name)}
                onSelect={(event) => event.preventDefault()}
                onCheckedChange={(on) => setChosen((now) => (on ? [...now, category.name] : now.filter((name) => name !== category.name)))}
              >
                {t(`cat_${category.name}`, category.name)}
              </DropdownMenuCheckboxItem>
            ))}
          </DropdownMenuContent>
        </DropdownMenu>
      </div>
      {list.isLoading ? (
        <div className="grid grid-cols-[repeat(auto-fill,minmax(220px,1fr))] gap-4">
          {Array.from({ length: 4 }, (_, index) => (
            <Skeleton key={index} className="h-60 rounded-xl" />
          ))}
        </div>
      ) : templates.length === 0 ? (
        <div className="flex flex-col items-center gap-1 py-16 text-center">
          <p className="font-semibold">{t("no_templates_found", "Nenhum modelo encontrado")}</p>
          <p className="text-sm text-muted-foreground">{t("try_adjusting_filters", "Tente ajustar seus filtros ou mudar de categoria para ver mais resultados.")}</p>
        </div>
      ) : (
        <div className="grid grid-cols-[repeat(auto-fill,minmax(220px,1fr))] gap-4">
          {templates.map((model) => (
            <TemplateCard
              key={model.id}
              model={model}
              onOpen={() => openModel(model)}
              menu={
                tab === "my" && (
                  <DropdownMenu>
                    <DropdownMenuTrigger asChild>
                      <button type="button" aria-label={t("more_options", "Mais opções")} className="flex size-7 items-center justify-center rounded-md bg-background/80 shadow-sm hover:bg-background">
                        <MoreVertical className="size-4" aria-hidden="true" />
                      </button>
                    </DropdownMenuTrigger>
                    <DropdownMenuContent align="end">
                      <DropdownMenuItem onSelect={() => setEditing(model)}>{t("edit_text", "Editar")}</DropdownMenuItem>
                      <DropdownMenuItem variant="destructive" onSelect={() => setDeleting(model)}>
                        {t("delete_text", "Excluir")}
                      </DropdownMenuItem>
                    </DropdownMenuContent>
                  </DropdownMenu>
                )
              }
            />
          ))}
        </div>
      )}
      {lastPage > 1 && (
        <nav aria-label="pagination" className="flex items-center justify-center gap-1">
          <Button variant="ghost" size="icon" disabled={page <= 1} onClick={() => goTo(page - 1)} aria-label={t("previous", "Anterior")}>
            <ChevronLeft className="size-4" />
          </Button>
          {Array.from({ length: lastPage }, (_, index) => index + 1).map((number) => (
            <Button key={number} variant={number === page ? "outline" : "ghost"} size="icon" aria-current={number === page ? "page" : undefined} onClick={() => goTo(number)}>
              {number}
            </Button>
          ))}
          <Button variant="ghost" size="icon" disabled={page >= lastPage} onClick={() => goTo(page + 1)} aria-label={t("next", "Próximo")}>
            <ChevronRight className="size-4" />
          </Button>
        </nav>
      )}
      {editing && <TemplateEditDialog model={editing} onClose={() => setEditing(null)} />}
      {deleting && <DeleteTemplateDialog model={deleting} onClose={() => setDeleting(null)} />}
    </div>
  );
}
