import { Check, Copy, ExternalLink, FileText, Link2, MoreHorizontal } from "lucide-react";
import { motion } from "motion/react";
import type { MouseEvent, ReactNode } from "react";
import { useTranslation } from "react-i18next";
import { EnterpriseStaffGuard } from "../../companies";
import { normalizeUrl } from "../../core/hooks/urls";
import { Button, DropdownMenu, DropdownMenuContent, DropdownMenuItem, DropdownMenuSeparator, DropdownMenuTrigger, toast, Tooltip, TooltipContent, TooltipTrigger } from "../../core/ui";
import { formatActivityAge } from "../model/activity-age";
import { isPublished, type Form } from "../model/form-records";
import { EntityIcon } from "../ui/EntityIcon";

/** Card n starts after the list, one after another, the ninth on together. */
export const cardDelay = (index: number) => 0.05 + 0.04 * Math.min(index, 8);

const stop = (event: MouseEvent) => event.stopPropagation();

function Fact({ label, children }: { label: string; children: ReactNode }) {
  return (
    <div className="flex min-w-0 flex-col">
      <span className="text-xs text-muted-foreground">{label}</span>
      <span className="truncate text-sm font-medium">{children}</span>
    </div>
  );
}

export interface FormCardProps {
  form: Form;
  index: number;
  environmentName: string | null;
  onView: (form: Form) => void;
  onEdit: (form: Form) => void;
  onDelete: (form: Form) => void;
}

export function FormCard({ form, index, environmentName, onView, onEdit, onDelete }: FormCardProps) {
  const { t, i18n } = useTranslation();
  const published = isPublished(form);
  const address = normalizeUrl(form.url);
  const copy = async () => {
    if (!address) return;
    try {
      await navigator.clipboard.writeText(address);
      toast.success(t("copied_to_clipboard", "Copiado para área de transferência"));
    } catch (error) {
      toast.error(`${t("error_copying", "Erro ao copiar: ")}${error instanceof Error ? error.message : ""}`);
    }
  };
  const open = () => address && window.open(address, "_blank", "noopener,noreferrer");

  return (
    <motion.article
      data-slot="form-card"
      data-form-uuid={form.uuid}
      initial={{ opacity: 0, y: 8 }}
      animate={{ opacity: 1, y: 0 }}
      transition={{ delay: cardDelay(index), duration: 0.25 }}
      onClick={() => onView(form)}
      className="flex cursor-pointer flex-col gap-4 rounded-2xl border bg-card p-5 transition-shadow hover:shadow-md"
    >
      <header className="flex items-start gap-3">
        <span className="mt-0.5">
          {form.pipeline ? <EntityIcon name={form.pipeline.name} photo={form.pipeline.photo} color={form.pipeline.color} /> : <FileText className="size-6 text-muted-foreground" aria-hidden />}
        </span>
        <div className="flex min-w-0 flex-1 flex-col">
          <h3 className="truncate font-semibold" data-slot="form-card-title">
            {form.name}
          </h3>
          <span className="truncate text-sm text-muted-foreground">{environmentName ?? "—"}</span>
        </div>
        <EnterpriseStaffGuard>
          <div className="flex items-center gap-1" onClick={stop}>
            <Button variant="outline" size="sm" onClick={() => onView(form)}>
              {t("open_form", "Abrir")}
            </Button>
            <DropdownMenu>
              <DropdownMenuTrigger asChild>
                <Button variant="ghost" size="icon" aria-label={t("more_options", "Mais opções")}>
                  <MoreHorizontal />
                </Button>
              </DropdownMenuTrigger>
              <DropdownMenuContent align="end">
                <DropdownMenuItem onClick={() => onView(form)}>{t("open_form", "Abrir")}</DropdownMenuItem>
                <DropdownMenuItem onClick={() => onEdit(form)}>{t("edit_text", "Editar")}</DropdownMenuItem>
                <DropdownMenuSeparator />
                <DropdownMenuItem variant="destructive" onClick={() => onDelete(form)}>
                  {t("delete_text", "Excluir")}
                </DropdownMenuItem>
              </DropdownMenuContent>
            </DropdownMenu>
          </div>
        </EnterpriseStaffGuard>
      </header>

      <div className="flex flex-wrap items-center gap-2">
        {published ? (
          <span data-slot="form-state" className="inline-flex items-center gap-1 rounded-full bg-green-100 px-2 py-0.5 text-xs font-medium text-green-700 dark:bg-green-950 dark:text-green-300">
            <Check className="size-3" aria-hidden />
            {t("published", "Publicado")}
          </span>
        ) : (
          <span data-slot="form-state" className="inline-flex items-center rounded-full bg-muted px-2 py-0.5 text-xs font-medium text-muted-foreground">
            {t("draft", "Rascunho")}
          </span>
        )}
        {form.ping_status_label && (
          <span className="inline-flex items-center gap-1.5 rounded-full border px-2 py-0.5 text-xs font-medium" style={{ color: form.ping_status_color ?? undefined }}>
            <span className="size-1.5 rounded-full" style={{ backgroundColor: form.ping_status_color ?? "currentColor" }} aria-hidden />
            {form.ping_status_label}
          </span>
        )}
      </div>

      <div className="grid grid-cols-2 gap-3">
        <Fact label={t("last_activity", "Última atividade")}>
          {form.latest_card ? formatActivityAge(form.latest_card.created_at, t, i18n.language) : t("no_activity", "Sem atividade")}
        </Fact>
        <Fact label={t("column_text", "Coluna")}>{form.pipeline?.name || "—"}</Fact>
      </div>

      {address && (
        <div data-slot="form-link" className="flex items-center gap-2 rounded-lg bg-muted/60 px-3 py-2 text-sm" onClick={stop}>
          <Link2 className="size-4 shrink-0 text-muted-foreground" aria-hidden />
          <Tooltip>
            <TooltipTrigger asChild>
              <span className="min-w-0 flex-1 truncate">{address.replace(/^https?:\/\//i, "")}</span>
            </TooltipTrigger>
            <TooltipContent>{address}</TooltipContent>
          </Tooltip>
          <Button variant="ghost" size="icon-sm" aria-label={t("copy_link", "Copiar link")} onClick={() => void copy()}>
            <Copy />
          </Button>
          <Button variant="ghost" size="icon-sm" aria-label={t("open_link", "Abrir link")} onClick={open}>
            <ExternalLink />
          </Button>
        </div>
      )}
    </motion.article>
  );
}
