// The history list of spreadsheet jobs that the imports and exports pages
// share: its header, the loading and empty states, one row per job with its
// status badge, and the buttons each page puts on a row.
import { CheckCircle2, XCircle } from "lucide-react";
import { motion } from "motion/react";
import type { ReactNode } from "react";
import { useTranslation } from "react-i18next";
import { cn, Skeleton, Spinner } from "../../core/ui";
import type { SpreadsheetJob } from "../spreadsheets/spreadsheet-records";

/** A job's status; a running import counts its rows ("{n} de {total}"). */
export function JobStatusBadge({ job }: { job: SpreadsheetJob }) {
  const { t } = useTranslation();
  const base = "inline-flex items-center gap-1 rounded-full px-2.5 py-0.5 text-xs font-medium";
  switch (job.status) {
    case "preview":
      return <span className={cn(base, "bg-blue-100 text-blue-800")}>{t("exports_page_status_preview", "Pré-visualização")}</span>;
    case "pending":
      return <span className={cn(base, "bg-amber-100 text-amber-800")}>{t("pending_badge", "Pendente")}</span>;
    case "processing":
      return (
        <span className={cn(base, "bg-blue-100 text-blue-800")}>
          <Spinner className="size-3" />
          {t("spreadsheet_job_status_processing", "Processando")}
          {job.total_rows !== null && job.processed_rows !== null && (
            <span className="tabular-nums">{t("imports_page_progress", { processed: job.processed_rows, total: job.total_rows, defaultValue: "{{processed}} de {{total}}" })}</span>
          )}
        </span>
      );
    case "done":
      return (
        <span className={cn(base, "bg-green-100 text-green-800")}>
          <CheckCircle2 className="size-3" aria-hidden="true" />
          {t("spreadsheet_job_status_done", "Concluído")}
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
      return <span className={cn(base, "border border-border")}>{job.status}</span>;
  }
}

interface JobHistoryProps {
  jobs: readonly SpreadsheetJob[];
  loading: boolean;
  title: string;
  /** id of the heading, which names the section */
  headingId: string;
  /** before the title */
  icon?: ReactNode;
  /** at the header's end */
  aside?: ReactNode;
  /** what shows while there is no job */
  empty: ReactNode;
  /** `data-testid` of each row */
  rowTestId: string;
  /** the round picture at a row's start: its icon and the tint behind it */
  rowIcon: (job: SpreadsheetJob) => { icon: ReactNode; tint: string };
  /** the line under a row's file name */
  rowDetail: (job: SpreadsheetJob) => ReactNode;
  /** the buttons after a row's status */
  rowActions: (job: SpreadsheetJob) => ReactNode;
  /** seconds before the first row fades in */
  delay?: number;
  className?: string;
}

export function JobHistory({ jobs, loading, title, headingId, icon, aside, empty, rowTestId, rowIcon, rowDetail, rowActions, delay = 0, className }: JobHistoryProps) {
  return (
    <section className={cn("rounded-2xl border border-border", className)} aria-labelledby={headingId}>
      <header className="flex items-center gap-2 border-b border-border px-5 py-4">
        {icon}
        <h3 id={headingId} className="font-semibold">
          {title}
        </h3>
        {jobs.length > 0 && <span className="rounded-full bg-muted px-2 text-xs">{jobs.length}</span>}
        {aside}
      </header>
      {loading ? (
        <div className="flex flex-col gap-3 p-5">
          {Array.from({ length: 3 }, (_, i) => (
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
      ) : jobs.length === 0 ? (
        <div className="flex flex-col items-center gap-2 px-5 py-10 text-center">{empty}</div>
      ) : (
        <ul className="divide-y divide-border">
          {jobs.map((job, i) => {
            const picture = rowIcon(job);
            const detail = rowDetail(job);
            return (
              <motion.li
                key={job.uuid}
                initial={{ opacity: 0 }}
                animate={{ opacity: 1 }}
                transition={{ duration: 0.3, delay: delay + 0.03 * i }}
                className="flex items-center gap-3 px-5 py-3"
                data-testid={rowTestId}
              >
                <span className={cn("flex size-9 items-center justify-center rounded-full", picture.tint)}>{picture.icon}</span>
                <span className="flex min-w-0 flex-1 flex-col">
                  <span className="truncate text-sm font-medium">{job.filename}</span>
                  {detail}
                </span>
                <JobStatusBadge job={job} />
                {rowActions(job)}
              </motion.li>
            );
          })}
        </ul>
      )}
    </section>
  );
}
