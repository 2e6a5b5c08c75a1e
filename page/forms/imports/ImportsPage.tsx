// /c/{uuid}/settings/imports: CSV files dropped or picked here open the
// import dialog one at a time; below, the company's import jobs.
import { FileSpreadsheet, Trash2, Upload } from "lucide-react";
import { motion } from "motion/react";
import { useRef, useState } from "react";
import { useTranslation } from "react-i18next";
import { useEnterpriseContext } from "../../companies";
import { SettingsPageHero } from "../../core/components/SettingsPageHero";
import { Button, toast } from "../../core/ui";
import { JobHistory } from "../job-history/JobHistory";
import { useDeleteJob, useSpreadsheetJobs } from "../spreadsheets/spreadsheet-jobs";
import { SpreadsheetImportDialog } from "./dialog/SpreadsheetImportDialog";
import { FileUpload, FileUploadDropzone, FileUploadItem, FileUploadItemDelete, FileUploadItemMetadata, FileUploadItemPreview, FileUploadList, FileUploadTrigger } from "./file-upload/FileUpload";

const MAX_FILES = 5;
/** What the drop area promises; larger files would only be refused by the service after their upload. */
const MAX_BYTES = 10 * 1024 * 1024;
const SOURCES = ["Trello", "Notion", "Asana", "Excel", "Google Sheets"];

/** The first file of the new list that the old one did not hold. */
export const firstNewFile = (previous: readonly File[], next: readonly File[]) => next.find((file) => !previous.includes(file)) ?? null;

const shortName = (name: string) => (name.length > 20 ? `${name.slice(0, 20)}...` : name);

export default function ImportsPage() {
  const { t } = useTranslation();
  const { enterprise } = useEnterpriseContext();
  const companyId = enterprise?.id ?? 0;
  const [files, setFiles] = useState<File[]>([]);
  const [dialogFile, setDialogFile] = useState<File | null>(null);
  const held = useRef(files);
  const jobs = useSpreadsheetJobs(companyId);
  const rows = (jobs.data ?? []).filter((job) => job.type === "import");
  const removal = useDeleteJob(companyId, "imports");
  const remove = (uuid: string) =>
    removal.mutate(uuid, {
      onSuccess: () => toast.success(t("imports_page_toast_removed", "Importação removida.")),
      onError: () => toast.error(t("imports_page_toast_remove_error", "Erro ao remover importação.")),
    });

  const onFilesChange = (next: File[]) => {
    const added = firstNewFile(held.current, next);
    held.current = next;
    setFiles(next);
    if (added) setDialogFile(added);
  };

  const section = (delay: number) => ({ initial: { opacity: 0, y: 6 }, animate: { opacity: 1, y: 0 }, transition: { duration: 0.4, delay } });

  return (
    <>
      <SettingsPageHero title={t("imports", "Importações")} icon={<Upload className="size-5" />} />
      <div className="flex flex-col gap-6 px-6 pb-10">
        <motion.section {...section(0)} className="rounded-2xl bg-muted/50 p-6">
          <p className="text-xs font-semibold tracking-wide text-muted-foreground uppercase">{t("imports", "Importações")}</p>
          <h2 className="font-display text-2xl font-semibold">{t("imports_page_hero_title", "Traga seus dados de outras ferramentas")}</h2>
          <p className="text-sm text-muted-foreground">{t("imports_page_hero_subtitle", "Envie um CSV e o Vorn cria o ambiente, mapeando as colunas automaticamente.")}</p>
        </motion.section>
        <motion.div {...section(0.05)} className="grid gap-6 lg:grid-cols-[1.4fr_1fr]">
          <div className="flex flex-col gap-4">
            <FileUpload
              value={files}
              onValueChange={onFilesChange}
              accept=".csv"
              maxFiles={MAX_FILES}
              maxSize={MAX_BYTES}
              multiple
              onFileReject={(file, message) =>
                toast(message, { description: t("imports_page_file_rejected", { filename: shortName(file.name), defaultValue: '"{{filename}}" foi rejeitado' }) })
              }
            >
              <FileUploadDropzone>
                <FileSpreadsheet className="size-8 text-muted-foreground" aria-hidden="true" />
                <p className="font-medium">{t("imports_page_dropzone_title", "Arraste seu arquivo aqui")}</p>
                <p className="text-sm text-muted-foreground">{t("imports_page_dropzone_subtitle", "ou selecione manualmente")}</p>
                <FileUploadTrigger className="rounded-full bg-primary px-4 py-1.5 text-sm font-medium text-primary-foreground">
                  {t("imports_page_select_file_button", "Selecionar arquivo")}
                </FileUploadTrigger>
                <p className="text-xs text-muted-foreground">{t("imports_page_dropzone_constraints", "CSV · até 5 arquivos · 10MB cada")}</p>
              </FileUploadDropzone>
              <FileUploadList>
                {files.map((file, i) => (
                  <FileUploadItem key={`${file.name}-${i}`} file={file}>
                    <FileUploadItemPreview />
                    <FileUploadItemMetadata />
                    <FileUploadItemDelete aria-label={t("exclude_item", "Excluir")} />
                  </FileUploadItem>
                ))}
              </FileUploadList>
            </FileUpload>
            <div className="flex flex-wrap items-center gap-2 text-xs text-muted-foreground">
              <span>{t("imports_page_exported_from_label", "Exportado de")}</span>
              {SOURCES.map((source) => (
                <span key={source} className="rounded-full border border-border px-2.5 py-0.5">
                  {source}
                </span>
              ))}
            </div>
          </div>
          <div className="rounded-2xl border border-border p-5">
            <h3 className="mb-4 font-semibold">{t("imports_page_how_it_works_title", "Como funciona")}</h3>
            <ol className="flex flex-col gap-4">
              {[
                [t("imports_page_step1_title", "Envie seu CSV"), t("imports_page_step1_desc", "Exporte de outra ferramenta e arraste aqui.")],
                [t("imports_page_step2_title", "Mapeamento automático"), t("imports_page_step2_desc", "Identificamos as colunas e você ajusta se quiser.")],
                [t("imports_page_step3_title", "Ambiente pronto"), t("imports_page_step3_desc", "Os dados aparecem no ambiente em poucos segundos.")],
              ].map(([title, description], i) => (
                <li key={i} className="flex gap-3">
                  <span className="font-display text-sm font-semibold text-primary">{`0${i + 1}`}</span>
                  <span>
                    <span className="block text-sm font-medium">{title}</span>
                    <span className="block text-xs text-muted-foreground">{description}</span>
                  </span>
                </li>
              ))}
            </ol>
          </div>
        </motion.div>
        <motion.div {...section(0.1)}>
          <JobHistory
            jobs={rows}
            loading={jobs.isLoading}
            title={t("imports_page_history_title", "Histórico de importações")}
            headingId="imports-history"
            empty={
              <>
                <FileSpreadsheet className="size-8 text-muted-foreground" aria-hidden="true" />
                <p className="font-medium">{t("imports_page_empty_title", "Nenhuma importação ainda")}</p>
                <p className="text-sm text-muted-foreground">{t("imports_page_empty_desc", "Quando você importar um CSV, ele aparecerá aqui com o status do processamento.")}</p>
              </>
            }
            rowTestId="import-job-row"
            rowIcon={() => ({ icon: <FileSpreadsheet className="size-4 text-muted-foreground" aria-hidden="true" />, tint: "bg-muted" })}
            rowDetail={(job) => job.environment && <span className="truncate text-xs text-muted-foreground">{job.environment.name}</span>}
            rowActions={(job) => (
              <Button variant="ghost" size="icon" className="rounded-full" aria-label={t("exclude_item", "Excluir")} disabled={removal.isPending} onClick={() => remove(job.uuid)}>
                <Trash2 className="size-4" aria-hidden="true" />
              </Button>
            )}
          />
        </motion.div>
        <p className="text-center text-xs text-muted-foreground">{t("imports_page_footer_note", "Importações são processadas em segundos e o mapeamento de colunas é automático.")}</p>
      </div>
      <SpreadsheetImportDialog file={dialogFile} open={dialogFile !== null} onClose={() => setDialogFile(null)} />
    </>
  );
}
