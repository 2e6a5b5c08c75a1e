import { useState } from "react";
import { useTranslation } from "react-i18next";
import { Button, Dialog, DialogContent, DialogDescription, DialogFooter, DialogHeader, DialogTitle, Input, Label, Textarea, toast } from "../../core/ui";
import type { WpStandardMessage } from "../api/wp-admin-records";
import { wpErrorText } from "../api/wp-error-text";
import { useTemplateMutations } from "../api/wp-queries";
import { WP_MAX_TEXT_LENGTH } from "../composer/wp-limits";
import { TemplateFilesField } from "./TemplateFilesField";
import { newTemplateFields, templateEditFields, templateSavable } from "./template-attachments";

type Id = string | number;

function TextFields({ title, onTitle, content, onContent }: { title: string; onTitle: (v: string) => void; content: string; onContent: (v: string) => void }) {
  const { t } = useTranslation();
  return (
    <>
      <div className="flex flex-col gap-1.5">
        <Label htmlFor="template-title">{t("title_text", "Titulo")}</Label>
        <Input id="template-title" value={title} maxLength={255} placeholder={t("wpp_tpl_title_placeholder", "Ex.: Saudação inicial")} onChange={(event) => onTitle(event.target.value)} />
      </div>
      <div className="flex flex-col gap-1.5">
        <Label htmlFor="template-content">{t("message_text", "Mensagem")}</Label>
        <Textarea
          id="template-content"
          rows={5}
          value={content}
          maxLength={WP_MAX_TEXT_LENGTH}
          placeholder={t("wpp_tpl_content_placeholder", "Digite a mensagem que será usada como modelo...")}
          onChange={(event) => onContent(event.target.value)}
        />
      </div>
    </>
  );
}

/** A new template; also opened from the inbox's composer, which gets the template made. */
export function CreateStandardMessageDialog({
  numberId,
  open,
  onOpenChange,
  onCreated,
}: {
  numberId: Id | null | undefined;
  open: boolean;
  onOpenChange: (open: boolean) => void;
  onCreated?: (template: WpStandardMessage) => void;
}) {
  const { t } = useTranslation();
  const { create } = useTemplateMutations(numberId ?? "");
  const [title, setTitle] = useState("");
  const [content, setContent] = useState("");
  const [files, setFiles] = useState<File[]>([]);
  const close = () => {
    setTitle("");
    setContent("");
    setFiles([]);
    onOpenChange(false);
  };
  const save = () => {
    if (numberId === null || numberId === undefined || numberId === "") {
      toast.error(t("wpp_tpl_no_number_create", "Nenhum número de WhatsApp encontrado para associar à mensagem."));
      return;
    }
    create.mutate(newTemplateFields(title, content, files), {
      onSuccess: (answer) => {
        toast.success(t("wpp_tpl_created", "Mensagem padrão salva com sucesso!"));
        close();
        onCreated?.(answer.data);
      },
      onError: (error) => toast.error(wpErrorText(error) ?? t("wpp_tpl_create_error", "Erro ao salvar mensagem padrão.")),
    });
  };
  return (
    <Dialog open={open} onOpenChange={(next) => (next ? onOpenChange(true) : close())}>
      <DialogContent className="max-h-[90vh] overflow-y-auto">
        <DialogHeader>
          <DialogTitle>{t("wpp_tpl_new_title", "Nova mensagem padrão")}</DialogTitle>
          <DialogDescription>{t("wpp_tpl_new_desc", "Defina um título e o conteúdo da mensagem modelo.")}</DialogDescription>
        </DialogHeader>
        <TextFields title={title} onTitle={setTitle} content={content} onContent={setContent} />
        <TemplateFilesField label={t("wpp_tpl_attachments_optional", "Anexos (opcional)")} files={files} onFilesChange={setFiles} />
        <DialogFooter>
          <Button variant="outline" onClick={close}>
            {t("cancel_text", "Cancelar")}
          </Button>
          <Button disabled={!templateSavable(title, content, files.length) || create.isPending} onClick={save}>
            {create.isPending ? t("wpp_tpl_saving", "Salvando") : t("wpp_tpl_save", "Salvar mensagem")}
          </Button>
        </DialogFooter>
      </DialogContent>
    </Dialog>
  );
}

/** Editing a template from its stored title, text and attachments; mounted per template, so each opening starts afresh. */
export function EditStandardMessageDialog({ numberId, template, onClose }: { numberId: Id | null | undefined; template: WpStandardMessage; onClose: () => void }) {
  const { t } = useTranslation();
  const { update } = useTemplateMutations(numberId ?? "");
  const [title, setTitle] = useState(template.title);
  const [content, setContent] = useState(template.content);
  const [kept, setKept] = useState(template.attachments);
  const [files, setFiles] = useState<File[]>([]);
  const save = () => {
    if (numberId === null || numberId === undefined || numberId === "") {
      toast.error(t("wpp_tpl_no_number_edit", "Nenhum número de WhatsApp encontrado para associar à edição."));
      return;
    }
    if (title.trim() === "") {
      toast.error(t("wpp_tpl_empty_title_error", "O título não pode ficar vazio."));
      return;
    }
    update.mutate(
      { id: template.id, fields: templateEditFields(title, content, template.attachments.length, kept, files) },
      {
        onSuccess: () => {
          toast.success(t("wpp_tpl_updated", "Mensagem padrão atualizada com sucesso!"));
          onClose();
        },
        onError: (error) => toast.error(wpErrorText(error) ?? t("wpp_tpl_update_error", "Erro ao atualizar mensagem padrão.")),
      },
    );
  };
  return (
    <Dialog open onOpenChange={(next) => !next && onClose()}>
      <DialogContent className="max-h-[90vh] overflow-y-auto">
        <DialogHeader>
          <DialogTitle>{t("edit_message_default", "Editar mensagem padrão")}</DialogTitle>
          <DialogDescription>{t("edit_message_default_desc", "Atualize o título, o conteúdo e os anexos da mensagem modelo.")}</DialogDescription>
        </DialogHeader>
        <TextFields title={title} onTitle={setTitle} content={content} onContent={setContent} />
        <TemplateFilesField label={t("attachments", "Anexos")} kept={kept} onKeptChange={setKept} files={files} onFilesChange={setFiles} fold />
        <DialogFooter>
          <Button variant="outline" onClick={onClose}>
            {t("cancel_text", "Cancelar")}
          </Button>
          <Button disabled={update.isPending} onClick={save}>
            {update.isPending ? t("wpp_tpl_saving", "Salvando") : t("wpp_tpl_save", "Salvar mensagem")}
          </Button>
        </DialogFooter>
      </DialogContent>
    </Dialog>
  );
}
