// /c/{uuid}/settings/exports: the company's exports, downloadable while
// their files are kept, and the way to start a new one.
import { Archive, Calendar, Clock, File, FileDown, FileSpreadsheet, Sheet, Trash2 } from "lucide-react";
import { motion } from "motion/react";
import { useTranslation } from "react-i18next";
import { useEnterpriseContext } from "../../companies";
import { useDialog } from "../../core/boot/dialog-context";
import { SettingsPageHero } from "../../core/components/SettingsPageHero";
import { safeLinkHref } from "../../core/links";
import { Button, toast } from "../../core/ui";
import { JobHistory } from "../job-history/JobHistory";
import { formatJobAge } from "../spreadsheets/job-age";
import { openDetached } from "../spreadsheets/spreadsheet-api";
import { useDeleteJob, useExportJobs } from "../spreadsheets/spreadsheet-jobs";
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

export default function ExportsPage() {
  const { t, i18n } = useTranslation();
  const { enterprise } = useEnterpriseContext();
  const companyId = enterprise?.id ?? 0;
  const { openDialog } = useDialog();
  const jobs = useExportJobs(companyId);
  const removal = useDeleteJob(companyId, "exports");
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
        <motion.div {...fade(0.05)}>
          <JobHistory
            jobs={list}
            loading={jobs.isLoading}
            title={t("exports_page_history_title", "Histórico de exportações")}
            headingId="exports-history"
            icon={<Archive className="size-4 text-muted-foreground" aria-hidden="true" />}
            aside={
              <span className="ml-auto inline-flex items-center gap-1 rounded-full bg-muted px-2.5 py-0.5 text-xs">
                <Clock className="size-3" aria-hidden="true" />
                {t("exports_page_retention_badge", "Retenção 7 dias")}
              </span>
            }
            empty={
              <>
                <p className="font-medium">{t("exports_page_empty_title", "Nenhuma exportação ainda")}</p>
                <p className="text-sm text-muted-foreground">{t("exports_page_empty_description", "Quando você exportar um ambiente, os arquivos aparecerão aqui pra download.")}</p>
                <Button variant="outline" className="mt-2" onClick={newExport}>
                  {t("exports_page_create_first", "Criar primeira exportação")}
                </Button>
              </>
            }
            rowTestId="export-job-row"
            delay={0.05}
            rowIcon={(job) => {
              const [Icon, tint] = KIND_ICON[fileKindOf(job.filename)];
              return { icon: <Icon className="size-4" aria-hidden="true" />, tint };
            }}
            rowDetail={(job) => (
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
            )}
            rowActions={(job) => (
              <>
                <Button variant="outline" size="icon" className="rounded-full" aria-label={t("exports_page_download_aria", "Download")} disabled={job.status !== "done"} onClick={() => download(job)}>
                  <FileDown className="size-4" aria-hidden="true" />
                </Button>
                <Button variant="ghost" size="icon" className="rounded-full" aria-label={t("exclude_item", "Excluir")} disabled={removal.isPending} onClick={() => remove(job)}>
                  <Trash2 className="size-4" aria-hidden="true" />
                </Button>
              </>
            )}
          />
        </motion.div>
      </div>
    </>
  );
}
