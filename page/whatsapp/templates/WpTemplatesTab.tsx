import { Pencil, Play, Trash2 } from "lucide-react";
import { useState } from "react";
import { useTranslation } from "react-i18next";
import {
  AlertDialog,
  AlertDialogCancel,
  AlertDialogContent,
  AlertDialogDescription,
  AlertDialogFooter,
  AlertDialogHeader,
  AlertDialogTitle,
  Button,
  Spinner,
  toast,
  Tooltip,
  TooltipContent,
  TooltipTrigger,
} from "../../core/ui";
import { ChatImageViewer, type MediaItem } from "../../media";
import type { WpStandardMessage } from "../api/wp-admin-records";
import { wpErrorText } from "../api/wp-error-text";
import { useStandardMessages, useTemplateMutations } from "../api/wp-queries";
import { CreateStandardMessageDialog, EditStandardMessageDialog } from "./StandardMessageDialogs";
import { extensionBadge } from "./template-attachments";

type Id = string | number;

/** The number's templates: listed with their files, made, edited and deleted here. */
export function WpTemplatesTab({ numberId }: { numberId: Id }) {
  const { t } = useTranslation();
  const templates = useStandardMessages(numberId);
  const [creating, setCreating] = useState(false);
  const [editing, setEditing] = useState<WpStandardMessage | null>(null);
  const [deleting, setDeleting] = useState<WpStandardMessage | null>(null);
  const list = templates.data ?? [];
  return (
    <section className="flex flex-col gap-4" data-testid="wp-templates-tab">
      <div className="flex items-start justify-between gap-4">
        <div>
          <h2 className="text-lg font-semibold">{t("wpp_tab_templates", "Mensagens padrões")}</h2>
          <p className="text-sm text-muted-foreground">{t("wpp_tpl_subtitle", "Crie modelos prontos para responder mais rápido, sem digitar a mesma coisa de novo.")}</p>
        </div>
        {list.length > 0 && <Button onClick={() => setCreating(true)}>{t("wpp_tpl_new", "Nova mensagem")}</Button>}
      </div>
      {templates.isPending ? (
        <p className="flex items-center gap-2 text-sm text-muted-foreground">
          <Spinner className="size-4" />
          {t("wpp_tpl_loading", "Carregando mensagens padrões...")}
        </p>
      ) : list.length === 0 ? (
        <div className="flex flex-col items-center gap-2 rounded-lg border p-8 text-center">
          <h3 className="font-medium">{t("wpp_tpl_empty_title", "Nenhuma mensagem padrão")}</h3>
          <p className="text-sm text-muted-foreground">{t("wpp_tpl_empty_subtitle", "Cadastre mensagens prontas para usar como modelo nos seus atendimentos.")}</p>
          <Button onClick={() => setCreating(true)}>{t("wpp_tpl_create", "Criar mensagem")}</Button>
        </div>
      ) : (
        <ul className="flex flex-col gap-2">
          {list.map((template) => (
            <TemplateRow key={template.id} template={template} onEdit={() => setEditing(template)} onDelete={() => setDeleting(template)} />
          ))}
        </ul>
      )}
      <CreateStandardMessageDialog numberId={numberId} open={creating} onOpenChange={setCreating} />
      {editing && <EditStandardMessageDialog key={editing.id} numberId={numberId} template={editing} onClose={() => setEditing(null)} />}
      <DeleteTemplateDialog numberId={numberId} template={deleting} onClose={() => setDeleting(null)} />
    </section>
  );
}

function TemplateRow({ template, onEdit, onDelete }: { template: WpStandardMessage; onEdit: () => void; onDelete: () => void }) {
  const { t } = useTranslation();
  const [expanded, setExpanded] = useState(false);
  const [viewing, setViewing] = useState<number | null>(null);
  const media: MediaItem[] = template.attachments.flatMap((attachment) =>
    attachment.type === "document" ? [] : [{ url: attachment.url, name: attachment.fileName, kind: attachment.type }],
  );
  return (
    <li className="flex flex-col gap-2 rounded-lg border p-4" data-template-id={template.id}>
      <div className="flex items-center gap-2">
        <p className="flex-1 font-medium">{template.title}</p>
        <Button variant="ghost" size="icon" aria-label={t("wpp_tpl_edit_aria", "Editar {{title}}", { title: template.title })} onClick={onEdit}>
          <Pencil className="size-4" />
        </Button>
        <Button variant="ghost" size="icon" aria-label={t("wpp_tpl_delete_aria", "Excluir {{title}}", { title: template.title })} onClick={onDelete}>
          <Trash2 className="size-4" />
        </Button>
      </div>
      {template.content && (
        <button type="button" className={`whitespace-pre-wrap text-left text-sm text-muted-foreground ${expanded ? "" : "line-clamp-3"}`} onClick={() => setExpanded(!expanded)}>
          {template.content}
        </button>
      )}
      {template.attachments.length > 0 && (
        <div className="flex flex-wrap gap-2">
          {template.attachments.map((attachment) => {
            if (attachment.type === "document") {
              const name = attachment.fileName ?? t("wpp_tpl_document", "documento");
              return (
                <Tooltip key={attachment.url}>
                  <TooltipTrigger asChild>
                    <a
                      href={attachment.url}
                      target="_blank"
                      rel="noopener noreferrer"
                      aria-label={t("wpp_tpl_open_aria", "Abrir {{name}}", { name })}
                      className="flex size-14 items-center justify-center rounded border bg-muted text-xs font-semibold"
                    >
                      {extensionBadge(attachment.fileName, "doc")}
                    </a>
                  </TooltipTrigger>
                  <TooltipContent>{attachment.fileName ?? attachment.type}</TooltipContent>
                </Tooltip>
              );
            }
            const index = media.findIndex((item) => item.url === attachment.url);
            const name = attachment.fileName ?? (attachment.type === "image" ? t("wpp_tpl_image", "imagem") : t("wpp_tpl_video", "vídeo"));
            return (
              <button
                key={attachment.url}
                type="button"
                aria-label={t("wpp_tpl_view_aria", "Visualizar {{name}}", { name })}
                className="relative size-14 overflow-hidden rounded border"
                onClick={() => setViewing(index)}
              >
                {attachment.type === "image" ? (
                  <img src={attachment.url} alt="" className="size-full object-cover" />
                ) : (
                  <>
                    <video src={attachment.url} muted preload="metadata" className="size-full object-cover" />
                    <Play className="absolute inset-0 m-auto size-5 text-white drop-shadow" />
                  </>
                )}
              </button>
            );
          })}
        </div>
      )}
      <ChatImageViewer items={media} index={viewing} onIndexChange={setViewing} onClose={() => setViewing(null)} />
    </li>
  );
}

function DeleteTemplateDialog({ numberId, template, onClose }: { numberId: Id; template: WpStandardMessage | null; onClose: () => void }) {
  const { t } = useTranslation();
  const { remove } = useTemplateMutations(numberId);
  const confirm = () => {
    if (!template) return;
    if (numberId === "") {
      toast.error(t("wpp_tpl_no_number_delete", "Nenhum número de WhatsApp encontrado para associar à exclusão."));
      return;
    }
    remove.mutate(template.id, {
      onSuccess: (answer) => {
        toast.success(answer.message || t("wpp_tpl_deleted", "Mensagem padrão excluída com sucesso!"));
        onClose();
      },
      onError: (error) => toast.error(wpErrorText(error) ?? t("wpp_tpl_delete_error", "Erro ao excluir mensagem padrão.")),
    });
  };
  return (
    <AlertDialog open={template !== null} onOpenChange={(open) => !open && onClose()}>
      <AlertDialogContent>
        <AlertDialogHeader>
          <AlertDialogTitle>{t("message_delete?", "Excluir mensagem?")}</AlertDialogTitle>
          <AlertDialogDescription>
            {t("wpp_tpl_delete_desc_prefix", "A mensagem")} <strong>{template?.title}</strong>{" "}
            {t("wpp_tpl_delete_desc_suffix", "será removida e não poderá mais ser usada como modelo.")}
          </AlertDialogDescription>
        </AlertDialogHeader>
        <AlertDialogFooter>
          <AlertDialogCancel>{t("go_back", "Voltar")}</AlertDialogCancel>
          <Button variant="destructive" disabled={remove.isPending} onClick={confirm}>
            {remove.isPending ? t("wpp_deleting", "Excluindo...") : t("delete_text", "Excluir")}
          </Button>
        </AlertDialogFooter>
      </AlertDialogContent>
    </AlertDialog>
  );
}
