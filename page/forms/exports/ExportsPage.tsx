// /c/{uuid}/settings/exports: the company's exports, downloadable while
// their files are kept, and the way to start a new one.
import { Archive, Calendar, CheckCircle2, Clock, File, FileDown, FileSpreadsheet, Sheet, Trash2, XCircle } from "lucide-react";
import { motion } from "motion/react";
import { useTranslation } from "react-i18next";
import { useEnterpriseContext } from "../../companies";
import { useDialog } from "../../core/boot/dialog-context";
import { SettingsPageHero } from "../../core/components/SettingsPageHero";
import { safeLinkHref } from "../../core/links";
import { Button, cn, Skeleton, Spinner, toast } from "../../core/ui";
import { formatJobAge } from "../spreadsheets/job-age";
import { openDetached } from "../spreadsheets/spreadsheet-api";
import { useDeleteExportJob, useExportJobs } from "../spreadsheets/spreadsheet-jobs";
import type { SpreadsheetJob } from "../spreadsheets/spreadsheet-records";
import { EXPORT_DIALOG } from "./AdvancedExportDialog";

/** The file icon of a name, by the text after its last dot. */
export function fileKindOf(filename: string): "sheet" | "csv" | "plain" {
  const dot = filename.lastIndexOf(".");
  const extension = dot < 0 ? "" : filename.slice(dot + 1).toLowerCase();
  if (extension === "xlsx" || extension === "xls") return "sheet";
  return extension === "csv" ? "csv" : "plain";
}

const KIND_ICON = {
  sheet: [FileSpreadsheet, "bg-green-100 text-green-700"],
  csv: [Sheet, "bg-amber-100 text-amber-700"],
  plain: [File, "bg-primary/10 text-primary"],
} as const;

/** The counters of the hero: every job, the finished ones and those still waiting or running. */
export function jobCounters(jobs: readonly SpreadsheetJob[]) {
  return {
    total: jobs.length,
    ready: jobs.filter((job) => job.status === "done").length,
    queued: jobs.filter((job) => job.status === "pending" || job.status === "processing").length,
  };
}

function StatusBadge({ status }: { status: string }) {
  const { t } = useTranslation();
  const base = "inline-flex items-center gap-1 rounded-full px-2.5 py-0.5 text-xs font-medium";
  switch (status) {
    case "preview":
      return <span className={cn(base, "bg-blue-100 text-blue-800")}>{t("exports_page_status_preview", "Pré-visualização")}</span>;
    case "pending":
      return <span className={cn(base, "bg-amber-100 text-amber-800")}>{t("pending_badge", "Pendente")}</span>;
    case "processing":
      return (
        <span className={cn(base, "bg-blue-100 text-blue-800")}>
          <Spinner className="size-3" />
          {t("exports_page_status_processing", "Processando")}
        </span>
      );
    case "done":
      return (
        <span className={cn(base, "bg-green-100 text-green-800")}>
          <CheckCircle2 className="size-3" aria-hidden="true" />
          {t("exports_page_status_done", "Concluído")}
        </span>
      );
    case "failed":
      return (
        <span className={cn(base, "bg-red-100 text-red-800")}>
          <XCircle className="size-3" aria-hidden="true" />
          {t("failed_status", "Falhou")}
        </span>
      );
    default:
      return <span className={base}>{status}</span>;
  }
}

export default function ExportsPage() {
  const { t, i18n } = useTranslation();
  const { enterprise } = useEnterpriseContext();
  const companyId = enterprise?.id ?? 0;
  const { openDialog } = useDialog();
  const jobs = useExportJobs(companyId);
  const removal = useDeleteExportJob(companyId);
  const list = jobs.data ?? [];
  const counters = jobCounters(list);
  const newExport = () => openDialog(EXPORT_DIALOG);

  const download = (job: SpreadsheetJob) => {
    const url = safeLinkHref(job.download_url);
    if (!url) return void toast.error(t("exports_page_no_download_link", "Link de download indisponível."));
    openDetached(url);
    toast.success(t("exports_page_download_started", "Download iniciado."));
  };
  const remove = (job: SpreadsheetJob) =>
    removal.mutate(job.uuid, {
      onSuccess: () => toast.success(t("exports_page_toast_removed", "Exportação removida.")),
      onError: () => toast.error(t("exports_page_toast_remove_error", "Erro ao remover exportação.")),
    });

  const fade = (delay: number) => ({ initial: { opacity: 0, y: 6 }, animate: { opacity: 1, y: 0 }, transition: { duration: 0.4, delay } });
  return (
    <>
      <SettingsPageHero
        title={t("exports", "Exportações")}
        icon={<FileDown className="size-5" />}
        action={
          <Button className="rounded-full" onClick={newExport}>
            <FileDown aria-hidden="true" />
            {t("exports_page_new_export", "Nova exportação")}
          </Button>
        }
      />
      <div className="flex flex-col gap-6 px-6 pb-10">
        <motion.section {...fade(0)} className="flex flex-wrap items-center gap-6 rounded-2xl bg-muted/50 p-6">
          <div className="flex-1">
            <p className="text-xs font-semibold tracking-wide text-muted-foreground uppercase">{t("exports", "Exportações")}</p>
            <h2 className="font-display text-2xl font-semibold">{t("exports_page_hero_title", "Baixe seus ambientes como planilha")}</h2>
            <p className="text-sm text-muted-foreground">{t("exports_page_hero_description", "Os arquivos ficam disponíveis por 7 dias e depois são removidos automaticamente.")}</p>
          </div>
          {counters.total > 0 && (
            <dl className="flex gap-3">
              {[
                [t("total_text", "Total"), counters.total],
                [t("exports_page_ready_label", "Prontos"), counters.ready],
                ...(counters.queued > 0 ? [[t("exports_page_queued_label", "Na fila"), counters.queued] as const] : []),
              ].map(([label, value]) => (
                <div key={String(label)} className="rounded-xl bg-background px-4 py-2 text-center">
                  <dt className="text-xs text-muted-foreground">{label}</dt>
                  <dd className="font-display text-xl font-semibold tabular-nums">{value}</dd>
                </div>
              ))}
            </dl>
          )}
        </motion.section>
        <motion.section {...fade(0.05)} className="rounded-2xl border border-border">
          <header className="flex items-center gap-2 border-b border-border px-5 py-4">
            <Archive className="size-4 text-muted-foreground" aria-hidden="true" />
            <h3 className="font-semibold">{t("exports_page_history_title", "Histórico de exportações")}</h3>
            {counters.total > 0 && <span className="rounded-full bg-muted px-2 text-xs">{counters.total}</span>}
            <span className="ml-auto inline-flex items-center gap-1 rounded-full bg-muted px-2.5 py-0.5 text-xs">
              <Clock className="size-3" aria-hidden="true" />
              {t("exports_page_retention_badge", "Retenção 7 dias")}
            </span>
          </header>
          {jobs.isLoading ? (
            <div className="flex flex-col gap-3 p-5">
              {Array.from({ length: 4 }, (_, i) => (
                <div key={i} className="flex items-center gap-3">
                  <Skeleton className="size-9 rounded-full" />
                  <div className="flex flex-1 flex-col gap-1.5">
                    <Skeleton className="h-3 w-1/3" />
                    <Skeleton className="h-3 w-1/4" />
                  </div>
                  <Skeleton className="h-5 w-20 rounded-full" />
                </div>
              ))}
            </div>
          ) : list.length === 0 ? (
            <div className="flex flex-col items-center gap-2 px-5 py-10 text-center">
              <p className="font-medium">{t("exports_page_empty_title", "Nenhuma exportação ainda")}</p>
              <p className="text-sm text-muted-foreground">{t("exports_page_empty_description", "Quando você exportar um ambiente, os arquivos aparecerão aqui pra download.")}</p>
              <Button variant="outline" className="mt-2" onClick={newExport}>
                {t("exports_page_create_first", "Criar primeira exportação")}
              </Button>
            </div>
          ) : (
            <ul className="divide-y divide-border">
              {list.map((job, i) => {
                const [Icon, tint] = KIND_ICON[fileKindOf(job.filename)];
                return (
                  <motion.li
                    key={job.uuid}
                    initial={{ opacity: 0 }}
                    animate={{ opacity: 1 }}
                    transition={{ duration: 0.3, delay: 0.05 + 0.03 * i }}
                    className="flex items-center gap-3 px-5 py-3"
                    data-testid="export-job-row"
                  >
                    <span className={cn("flex size-9 items-center justify-center rounded-full", tint)}>
                      <Icon className="size-4" aria-hidden="true" />
                    </span>
                    <span className="flex min-w-0 flex-1 flex-col">
                      <span className="truncate text-sm font-medium">{job.filename}</span>
                      <span className="flex items-center gap-1.5 text-xs text-muted-foreground">
                        {job.environment && <span className="truncate">{job.environment.name}</span>}
                        {job.environment && job.created_at && <span aria-hidden="true">·</span>}
                        {job.created_at && (
                          <span className="inline-flex items-center gap-1">
                            <Calendar className="size-3" aria-hidden="true" />
                            {formatJobAge(job.created_at, t, i18n.language)}
                          </span>
                        )}
                      </span>
                    </span>
                    <StatusBadge status={job.status} />
                    <Button variant="outline" size="icon" className="rounded-full" aria-label={t("exports_page_download_aria", "Download")} disabled={job.status !== "done"} onClick={() => download(job)}>
                      <FileDown className="size-4" aria-hidden="true" />
                    </Button>
                    <Button variant="ghost" size="icon" className="rounded-full" aria-label={t("exclude_item", "Excluir")} disabled={removal.isPending} onClick={() => remove(job)}>
                      <Trash2 className="size-4" aria-hidden="true" />
                    </Button>
                  </motion.li>
                );
              })}
            </ul>
          )}
        </motion.section>
      </div>
    </>
  );
}
