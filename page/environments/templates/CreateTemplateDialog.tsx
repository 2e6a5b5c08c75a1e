import { useEffect, useMemo, useState } from "react";
import { useNavigate } from "react-router";
import { useTranslation } from "react-i18next";
import { useQueryClient, type QueryClient } from "@tanstack/react-query";
import { ImageUp, LayoutTemplate, Loader2, TriangleAlert } from "lucide-react";
import { useAuth } from "../../auth";
import { useEnterpriseContext } from "../../companies";
import {
  Button,
  Dialog,
  DialogContent,
  DialogDescription,
  DialogFooter,
  DialogHeader,
  DialogTitle,
  Label,
  Select,
  SelectContent,
  SelectItem,
  SelectTrigger,
  SelectValue,
  Switch,
  Textarea,
  toast,
} from "../../core/ui";
import { getAllPipelines } from "../columns/pipeline-lists";
import type { Environment } from "../environment";
import { useEnvironmentTags } from "../operations/environment-queries";
import { useSaveTemplate } from "./template-api";
import { CategoryPicker, IconNameField } from "./template-form-parts";
import type { EnvironmentModel } from "./template-record";

/** A template keeps at most this many of the environment's cards. */
export const TEMPLATE_CARD_LIMIT = 10_000;
const DEFAULT_COLOR = "#a1a1aa";
const VIEW_NAMES: Record<string, string> = { "2": "list", "3": "calendar", "4": "dashboard" };

/** The views a template of the environment offers: the board, then one per view row. */
export function templateViewNames(viewIds: readonly unknown[]): string[] {
  const names = ["board"];
  for (const id of viewIds) {
    const name = VIEW_NAMES[String(id)];
    if (name && !names.includes(name)) names.push(name);
  }
  return names;
}

export interface TemplateForm {
  enterpriseId: number;
  environment: Pick<Environment, "id" | "uuid">;
  name: string;
  description: string;
  emoji: string;
  color: string;
  categories: string[];
  isPublic: boolean;
  saveCards: boolean;
  views: string[];
  tags: { name: string; color: string }[];
  thumbnail: File | null;
}

/** The multipart form of POST /environment-models; fields without a value are not sent. */
export function buildTemplateForm(form: TemplateForm): FormData {
  const data = new FormData();
  const put = (name: string, value: string) => {
    if (value !== "") data.append(name, value);
  };
  put("enterprise_id", String(form.enterpriseId));
  put("environment_id", form.environment.id ? String(form.environment.id) : form.environment.uuid);
  put("name", form.name);
  put("icon", form.emoji);
  put("color", form.emoji ? "" : form.color);
  put("public", form.isPublic ? "1" : "0");
  put("save_cards", form.saveCards ? "1" : "0");
  put("description", form.description);
  put("category", JSON.stringify(form.categories));
  for (const view of form.views) put("visualization_types[]", view);
  put("tags", JSON.stringify(form.tags));
  if (form.thumbnail) data.append("thumbnail", form.thumbnail);
  return data;
}

/** The environment's card count: its own, else the cached board answer's, else 0. */
function cardCountOf(environment: Environment, queryClient: QueryClient): number {
  const own = Number((environment as { total_cards?: unknown }).total_cards ?? (environment as { cards_count?: unknown }).cards_count);
  if (Number.isFinite(own) && own > 0) return own;
  for (const [key, data] of queryClient.getQueriesData({ queryKey: ["environment-board"] })) {
    if (String(key[1]) !== String(environment.id)) continue;
    const total = Number((data as { total_cards?: unknown } | undefined)?.total_cards);
    if (Number.isFinite(total)) return total;
  }
  return 0;
}

function TemplateCreatedDialog({ created, onClose }: { created: EnvironmentModel; onClose: () => void }) {
  const { t } = useTranslation();
  const navigate = useNavigate();
  const { enterprise } = useEnterpriseContext();
  const base = `/c/${enterprise?.uuid ?? ""}/models`;
  const key = created.id || created.uuid;
  return (
    <Dialog open onOpenChange={(open) => !open && onClose()}>
      <DialogContent>
        <DialogHeader>
          <DialogTitle>{t("template_created_successfully", "Modelo criado com sucesso!")}</DialogTitle>
          <DialogDescription>{t("template_created_description", "Seu novo modelo foi criado. O que deseja fazer agora?")}</DialogDescription>
        </DialogHeader>
        <DialogFooter>
          <Button
            variant="outline"
            onClick={() => {
              onClose();
              void navigate(base, { state: { activeTab: "my" } });
            }}
          >
            {t("my_templates", "Meus modelos")}
          </Button>
          <Button
            onClick={() => {
              onClose();
              void navigate(key ? `${base}/${key}` : base, { state: { template: created, isJustCreated: true } });
            }}
          >
            {t("visit_created_model", "Visitar modelo criado")}
          </Button>
        </DialogFooter>
      </DialogContent>
    </Dialog>
  );
}

export interface CreateTemplateDialogProps {
  environment: Environment;
  /** The environment's view rows (their `all_view_id`s). */
  viewIds: readonly unknown[];
  open: boolean;
  onOpenChange: (open: boolean) => void;
}

/** "Criar template": saves the environment's shape (and optionally its cards) as a new template. */
export function CreateTemplateDialog({ environment, viewIds, open, onOpenChange }: CreateTemplateDialogProps) {
  const { t } = useTranslation();
  const queryClient = useQueryClient();
  const { user } = useAuth();
  const { enterprise } = useEnterpriseContext();
  const tags = useEnvironmentTags(open ? environment.id : null);
  const save = useSaveTemplate();
  const [name, setName] = useState("");
  const [description, setDescription] = useState("");
  const [emoji, setEmoji] = useState("");
  const [color, setColor] = useState(DEFAULT_COLOR);
  const [categories, setCategories] = useState<string[]>([]);
  const [isPublic, setPublic] = useState(false);
  const [thumbnail, setThumbnail] = useState<File | null>(null);
  // Kept across openings, as people tend to make several templates the same way.
  const [saveCards, setSaveCards] = useState(true);
  const [created, setCreated] = useState<EnvironmentModel | null>(null);

  // The preview's address is released when the file changes or the form resets.
  const preview = useMemo(() => (thumbnail ? URL.createObjectURL(thumbnail) : null), [thumbnail]);
  useEffect(
    () => () => {
      if (preview) URL.revokeObjectURL(preview);
    },
    [preview],
  );

  const reset = () => {
    setName("");
    setDescription("");
    setEmoji("");
    setColor(DEFAULT_COLOR);
    setCategories([]);
    setPublic(false);
    setThumbnail(null);
  };
  const close = () => {
    reset();
    onOpenChange(false);
  };

  const overLimit = saveCards && cardCountOf(environment, queryClient) > TEMPLATE_CARD_LIMIT;
  const ready = !save.isPending && name.trim() !== "" && description.trim() !== "" && categories.length > 0 && enterprise !== null;

  const submit = async () => {
    if (!ready || !enterprise) return;
    const views = templateViewNames(viewIds);
    const labels = (tags.data ?? []).map((tag) => ({ name: tag.name, color: tag.color || "#757575" }));
    const form = buildTemplateForm({ enterpriseId: enterprise.id, environment, name, description, emoji, color, categories, isPublic, saveCards, views, tags: labels, thumbnail });
    const columns = await getAllPipelines(environment.id).catch(() => []);
    try {
      const answer = await save.mutateAsync(form);
      toast.success(t("template_created_success_toast", "Modelo criado! O processamento em background foi iniciado."));
      const extra = (answer ?? {}) as Record<string, unknown>;
      setCreated({
        ...(answer ?? {}),
        id: answer?.id ?? 0,
        uuid: answer?.uuid ?? null,
        name: name || (answer?.name ?? null),
        description: description || (answer?.description ?? null),
        color: emoji ? "" : color,
        emoji,
        icon: emoji,
        thumbnail: preview ?? (typeof extra.thumbnail_url === "string" ? extra.thumbnail_url : (answer?.thumbnail ?? null)),
        status: answer?.status ?? "active",
        creator: answer?.creator ?? { name: user?.name ?? null, avatar: user?.profile_picture ?? null },
        category: answer?.category ?? JSON.stringify(categories),
        visualization_types: views,
        views,
        tags: labels,
        pipelines: columns.map((column) => ({ name: column.name })),
        enterprise,
      } as EnvironmentModel);
      reset();
      onOpenChange(false);
    } catch (failure) {
      toast.error(failure instanceof Error && failure.message ? failure.message : t("error_creating_template", "Ocorreu um erro ao criar o modelo."));
    }
  };

  return (
    <>
      <Dialog open={open} onOpenChange={(next) => (next ? onOpenChange(true) : close())}>
        <DialogContent data-slot="create-template" className="sm:max-w-lg">
          <DialogHeader>
            <DialogTitle className="flex items-center gap-2">
              <LayoutTemplate className="size-5 text-vorn" aria-hidden="true" />
              {t("create_template", "Criar template")}
            </DialogTitle>
            <DialogDescription>{t("create_template_desc", "Configure os detalhes do seu novo modelo de ambiente.")}</DialogDescription>
          </DialogHeader>
          <div className="grid gap-3">
            <Label htmlFor="template-env-name">{t("environment_name", "Nome do ambiente")}</Label>
            <IconNameField
              inputId="template-env-name"
              name={name}
              onName={setName}
              placeholder={t("name_text", "Nome")}
              emoji={emoji}
              onEmoji={setEmoji}
              color={color}
              onColor={setColor}
            />
            <Label htmlFor="template-env-description">{t("description_text", "Descrição")}</Label>
            <Textarea id="template-env-description" value={description} placeholder={t("description_text", "Descrição")} onChange={(event) => setDescription(event.target.value)} />
            <div className="grid grid-cols-2 gap-3">
              <div className="grid gap-1.5">
                <Label>{t("category_text", "Categoria")}</Label>
                <CategoryPicker value={categories} onChange={setCategories} placeholder={t("select_option", "Selecione uma opção")} label={t("category_text", "Categoria")} />
              </div>
              <div className="grid gap-1.5">
                <Label>{t("template", "Modelo")}</Label>
                <Select value={isPublic ? "public" : "private"} onValueChange={(value) => setPublic(value === "public")}>
                  <SelectTrigger aria-label={t("template", "Modelo")}>
                    <SelectValue />
                  </SelectTrigger>
                  <SelectContent>
                    <SelectItem value="public">{t("public", "Público")}</SelectItem>
                    <SelectItem value="private">{t("private_text", "Privado")}</SelectItem>
                  </SelectContent>
                </Select>
              </div>
            </div>
            <Label>Thumbnail</Label>
            <label className="flex cursor-pointer items-center gap-2 rounded-md border px-3 py-2 text-sm hover:bg-muted">
              {preview ? <img src={preview} alt="" className="size-7 rounded object-cover" /> : <ImageUp className="size-4 text-muted-foreground" aria-hidden="true" />}
              <span className="truncate">{thumbnail?.name ?? "Upload imagem"}</span>
              <input type="file" accept="image/*" className="sr-only" onChange={(event) => setThumbnail(event.target.files?.[0] ?? null)} />
            </label>
            <label className="flex items-center justify-between gap-3 text-sm">
              <span>
                Salvar informações
                <span className="block text-xs text-muted-foreground">Salva os cards atuais no modelo</span>
              </span>
              <Switch checked={saveCards} onCheckedChange={setSaveCards} aria-label="Salvar informações" />
            </label>
            {overLimit && (
              <div role="alert" className="flex gap-2 rounded-md border border-amber-300 bg-amber-50 p-3 text-sm text-amber-900">
                <TriangleAlert className="size-4 shrink-0" aria-hidden="true" />
                <span>
                  <strong className="block">Limite excedido</strong>
                  Apenas os 10.000 primeiros cards serão salvos, o restante será removido permanentemente do modelo.
                </span>
              </div>
            )}
          </div>
          <DialogFooter>
            <Button variant="outline" onClick={close}>
              {t("cancel_text", "Cancelar")}
            </Button>
            <Button disabled={!ready} onClick={() => void submit()}>
              {save.isPending && <Loader2 className="size-4 animate-spin" aria-hidden="true" />}
              {save.isPending ? t("saving_text", "Salvando...") : t("save_template", "Salvar modelo")}
            </Button>
          </DialogFooter>
        </DialogContent>
      </Dialog>
      {created && <TemplateCreatedDialog created={created} onClose={() => setCreated(null)} />}
    </>
  );
}
