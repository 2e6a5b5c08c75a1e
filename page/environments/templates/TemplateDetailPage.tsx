import { onWindowEvent } from "../../core/events";
import { useEffect, useRef, useState } from "react";
import { useLocation, useNavigate } from "react-router";
import { useTranslation } from "react-i18next";
import { ArrowLeft, CalendarDays, Download, KanbanSquare, LayoutDashboard, List, Loader2, RefreshCw, type LucideIcon } from "lucide-react";
import { useAuth } from "../../auth";
import { useEnterpriseContext } from "../../companies";
import { UserAvatar } from "../../core/components";
import { Button } from "../../core/ui";
import { templateApi, useApplyTemplate } from "./template-api";
import { announceDone, announceError, announcePending } from "./template-events";
import { CategoryBadge, TemplateCover } from "./TemplateCard";
import { formatDownloads, isOwnTemplate, modelCategories, modelColumns, modelTags, modelViews, parseEnvironmentModel, templateIcon, type EnvironmentModel } from "./template-record";

/** While the service builds a template, its status is read again this often. */
export const STATUS_POLL_MS = 4000;
const LONG_DESCRIPTION = 300;
const FALLBACK_AUTHOR = { name: "Equipe Vorn", photo: null };

const VIEW_ICONS: Record<string, LucideIcon> = { board: KanbanSquare, list: List, calendar: CalendarDays, dashboard: LayoutDashboard };
const DEFAULT_COLUMNS: [key: string, label: string][] = [
  ["pending_status", "Pendente"],
  ["in_progress", "Em progresso"],
  ["completed_status", "Concluído"],
];

function TemplateIconView({ model }: { model: EnvironmentModel }) {
  const icon = templateIcon(model);
  const [broken, setBroken] = useState(false);
  const square = (color: string) => <span className="size-12 rounded-xl" style={{ backgroundColor: color }} />;
  if (icon.kind === "image") return broken ? square(model.color || "#5A1980") : <img src={icon.src} alt="" className="size-12 rounded-xl object-cover" onError={() => setBroken(true)} />;
  if (icon.kind === "color") return square(icon.color);
  return <span className="flex size-12 items-center justify-center rounded-xl bg-muted text-3xl">{icon.emoji}</span>;
}

/** The status of the template, followed while it is pending: polling, and the service's "completed" event. */
function useTemplateStatus(model: EnvironmentModel | null, initial: string) {
  const [status, setStatus] = useState(initial);
  const id = model?.id;
  const uuid = model?.uuid;
  useEffect(() => {
    if (id === undefined) return;
    let live = true;
    let timer: ReturnType<typeof setTimeout> | undefined;
    const read = async () => {
      try {
        const fresh = await templateApi.templateModelById(id);
        if (live && fresh?.status) setStatus(fresh.status);
      } catch {
        // A failed read leaves the status as it was.
      }
    };
    void read();
    const stopHearing = onWindowEvent("vorn:environment-model-created", (pushed) => {
      const detail = pushed as { model_id?: unknown; status?: unknown } | null | undefined;
      const matches = detail && (String(detail.model_id) === String(uuid) || String(detail.model_id) === String(id));
      if (matches && detail.status === "completed") setStatus("active");
    });
    const poll = () => {
      timer = setTimeout(async () => {
        await read();
        if (live) poll();
      }, STATUS_POLL_MS);
    };
    poll();
    return () => {
      live = false;
      clearTimeout(timer);
      stopHearing();
    };
  }, [id, uuid]);
  return status;
}

/** One template: what it holds, who made it, and the button that builds an environment from it. */
export default function TemplateDetailPage() {
  const { t } = useTranslation();
  const navigate = useNavigate();
  const location = useLocation();
  const { user } = useAuth();
  const { enterprise } = useEnterpriseContext();
  const state = location.state as { template?: unknown; status?: unknown } | null;
  const model = parseEnvironmentModel(state?.template);
  const initialStatus = typeof state?.status === "string" ? state.status : (model?.status ?? "active");
  const status = useTemplateStatus(model, initialStatus);
  const apply = useApplyTemplate();
  const [applying, setApplying] = useState(false);
  const [expanded, setExpanded] = useState(false);
  const running = useRef(false);
  const navigated = useRef(false);

  // The service may finish first through the push relay; the page moves on once either way.
  useEffect(() => {
    const onApplied = (pushed: unknown) => {
      const uuid = (pushed as { environment_uuid?: unknown } | null | undefined)?.environment_uuid;
      if (!running.current || typeof uuid !== "string" || !uuid) return;
      announceDone();
      running.current = false;
      setApplying(false);
      if (!navigated.current && enterprise) {
        navigated.current = true;
        void navigate(`/c/${enterprise.uuid}/e/${uuid}/k`);
      }
    };
    return onWindowEvent("vorn:environment-model-applied", onApplied);
  }, [enterprise, navigate]);

  if (!model) return <p className="p-6 text-muted-foreground">{t("no_template_selected", "Nenhum modelo selecionado.")}</p>;

  const pending = status === "pending";
  const applyNow = async () => {
    if (running.current) return;
    running.current = true;
    navigated.current = false;
    setApplying(true);
    announcePending({ templateId: model.id, name: model.name ?? "", emoji: model.emoji || model.icon || null, color: model.color ?? null });
    try {
      const uuid = await apply.mutateAsync({ id: model.id, name: model.name ?? undefined });
      if (uuid && enterprise && !navigated.current) {
        running.current = false;
        setApplying(false);
        announceDone();
        navigated.current = true;
        void navigate(`/c/${enterprise.uuid}/e/${uuid}/k`);
      }
    } catch {
      running.current = false;
      setApplying(false);
      announceError();
    }
  };

  const own = isOwnTemplate(model, user);
  const maker = own
    ? { name: user?.name ?? "", photo: user?.profile_picture ?? null }
    : model.author?.name
      ? { name: model.author.name, photo: model.author.photo_url ?? null }
      : model.creator?.name
        ? { name: model.creator.name, photo: model.creator.avatar ?? null }
        : FALLBACK_AUTHOR;
  const description = model.description || t("no_description_provided", "Nenhuma descrição disponível para este modelo.");
  const long = description.length > LONG_DESCRIPTION;
  const columns = modelColumns(model);
  const tags = modelTags(model);
  const shownTags = tags.length > 0 ? tags : [
    { name: t("financial", "Financeiro"), color: "#757575" },
    { name: t("cash_flow", "Fluxo de Caixa"), color: "#5A1980" },
  ];

  return (
    <div data-slot="template-detail" className="flex h-full flex-col gap-6 overflow-y-auto p-6 lg:flex-row">
      <div className="flex min-w-0 flex-1 flex-col gap-5">
        <Button variant="ghost" className="self-start" onClick={() => void navigate(-1)}>
          <ArrowLeft className="size-4" aria-hidden="true" />
          {t("go_back", "Voltar")}
        </Button>
        <div className="flex flex-wrap gap-2">
          <span className="rounded-full bg-muted px-2.5 py-0.5 text-xs">{model.public ? t("public", "Público") : t("private", "Privado")}</span>
          {modelCategories(model).map((category) => (
            <CategoryBadge key={category.name} category={category} />
          ))}
        </div>
        <div className="flex items-center gap-3">
          <TemplateIconView model={model} />
          <h1 className="text-2xl font-bold">{model.name}</h1>
        </div>
        <div>
          <p className={long && !expanded ? "max-h-20 overflow-hidden text-muted-foreground" : "text-muted-foreground"}>{description}</p>
          {long && (
            <button type="button" className="text-sm font-medium text-vorn" onClick={() => setExpanded((now) => !now)}>
              {expanded ? t("read_less", "Ler menos") : t("read_more", "Ler mais")}
            </button>
          )}
        </div>
        <section>
          <h2 className="mb-2 font-semibold">{t("included_views", "Visualizações incluídas")}</h2>
          <div className="flex flex-wrap gap-2">
            {modelViews(model).map((view) => {
              const Icon = VIEW_ICONS[view] ?? KanbanSquare;
              return (
                <span key={view} className="flex items-center gap-1.5 rounded-lg border px-3 py-1.5 text-sm">
                  <Icon className="size-4" aria-hidden="true" />
                  {t(`view_${view}`, view)}
                </span>
              );
            })}
          </div>
        </section>
        <section>
          <h2 className="mb-2 font-semibold">{t("included_pipelines", "Etapas incluídas")}</h2>
          <div data-slot="template-columns" className="flex flex-wrap gap-2">
            {(columns.length > 0 ? columns : DEFAULT_COLUMNS.map(([key, label]) => t(key, label))).map((column) => (
              <span key={column} className="rounded-lg bg-muted px-3 py-1.5 text-sm">
                {column}
              </span>
            ))}
          </div>
        </section>
        <section>
          <h2 className="mb-2 font-semibold">{t("included_tags", "Etiquetas incluídas")}</h2>
          <div className="flex flex-wrap gap-2">
            {shownTags.map((tag) => (
              <span key={tag.name} className="rounded-full px-2.5 py-0.5 text-xs font-medium text-white" style={{ backgroundColor: tag.color ?? "#757575" }}>
                {tag.name}
              </span>
            ))}
          </div>
        </section>
      </div>
      <aside className="flex w-full shrink-0 flex-col gap-4 rounded-2xl border p-4 lg:w-80">
        <TemplateCover model={model} className="h-40 w-full rounded-xl" />
        <Button id="use-template-btn" disabled={applying || pending} onClick={() => void applyNow()}>
          {(applying || pending) && <Loader2 className="size-4 animate-spin" aria-hidden="true" />}
          {pending ? t("processing_template", "Processando...") : applying ? t("creating_environment", "Criando ambiente...") : t("use_template", "Usar template")}
        </Button>
        <div className="flex flex-col gap-1 text-sm">
          <span className="text-muted-foreground">{t("created_by", "Criado por")}</span>
          <span className="flex items-center gap-2">
            <UserAvatar user={{ name: maker.name, profile_picture: maker.photo }} size="sm" disableTooltip />
            {maker.name}
          </span>
        </div>
        <div className="flex items-center justify-between text-sm">
          <span className="flex items-center gap-1.5 text-muted-foreground">
            <Download className="size-4" aria-hidden="true" />
            {t("downloads", "Downloads")}
          </span>
          <span data-slot="template-downloads">{formatDownloads(model.downloads_count)}</span>
        </div>
        <div className="flex items-center justify-between text-sm">
          <span className="flex items-center gap-1.5 text-muted-foreground">
            <RefreshCw className="size-4" aria-hidden="true" />
            {t("version_update", "Atualizado")}
          </span>
          <span>{t("days_ago", "há {{count}} dias", { count: 2 })}</span>
        </div>
      </aside>
    </div>
  );
}
