import { Paperclip, X } from "lucide-react";
import { useEffect, useMemo, useState } from "react";
import { useTranslation } from "react-i18next";
import { useNativeFilePicker } from "../../desktop-bridge";
import { Button, Label, toast } from "../../core/ui";
import { formatFileSize } from "../../media";
import type { WpAttachment } from "../api/wp-admin-records";
import { WP_MAX_ATTACHMENTS, wpFileKind } from "../composer/wp-limits";
import { extensionBadge, takeTemplateFiles } from "./template-attachments";

const ACCEPT = "image/*,video/*,application/pdf,.doc,.docx,.xls,.xlsx,.ppt,.pptx,.txt,.zip";
const FOLDED = 3;

type Item = { key: string; name: string; kind: WpAttachment["type"]; preview?: string; size?: number; remove: () => void };

/** A file's local preview address, released when the file leaves the list. */
function usePreviews(files: readonly File[]) {
  const previews = useMemo(() => files.map((file) => (wpFileKind(file) === "document" ? "" : URL.createObjectURL(file))), [files]);
  useEffect(() => () => previews.forEach((url) => url && URL.revokeObjectURL(url)), [previews]);
  return previews;
}

/** The attachments of a template being written: the kept ones first, then the new files, folded after three when editing. */
export function TemplateFilesField({
  label,
  kept = [],
  onKeptChange,
  files,
  onFilesChange,
  fold = false,
}: {
  label: string;
  kept?: readonly WpAttachment[];
  onKeptChange?: (kept: WpAttachment[]) => void;
  files: readonly File[];
  onFilesChange: (files: File[]) => void;
  fold?: boolean;
}) {
  const { t } = useTranslation();
  const [expanded, setExpanded] = useState(false);
  const previews = usePreviews(files);
  const { inputRef, trigger, onInputChange } = useNativeFilePicker(
    ACCEPT,
    (picked) => {
      const { added, notices } = takeTemplateFiles(kept.length + files.length, picked);
      notices.forEach((notice) => toast.error(t(notice.key, notice.text, notice.values)));
      if (added.length > 0) onFilesChange([...files, ...added]);
    },
    { multiple: true },
  );
  const items: Item[] = [
    ...kept.map((attachment, index) => ({
      key: `kept-${attachment.url}`,
      name: attachment.fileName ?? attachment.type,
      kind: attachment.type,
      preview: attachment.type === "image" ? attachment.url : undefined,
      remove: () => onKeptChange?.(kept.filter((_, at) => at !== index)),
    })),
    ...files.map((file, index) => ({
      key: `new-${index}-${file.name}`,
      name: file.name,
      kind: wpFileKind(file),
      preview: previews[index] || undefined,
      size: file.size,
      remove: () => onFilesChange(files.filter((_, at) => at !== index)),
    })),
  ];
  const shown = fold && !expanded ? items.slice(0, FOLDED) : items;
  const hidden = items.length - shown.length;
  return (
    <div className="flex flex-col gap-2">
      <Label>{label}</Label>
      <p className="text-xs text-muted-foreground">
        {t("wpp_tpl_attachments_hint", "Até {{count}} arquivos. Vídeo até 16 MB; imagens e documentos até 50 MB.", { count: WP_MAX_ATTACHMENTS })}
      </p>
      <ul className="flex flex-col gap-1" data-testid="template-files">
        {shown.map((item) => (
          <li key={item.key} className="flex items-center gap-2 rounded border p-1.5 text-sm">
            {item.kind === "image" && item.preview ? (
              <img src={item.preview} alt="" className="size-9 rounded object-cover" />
            ) : item.kind === "video" && item.preview ? (
              <video src={item.preview} muted className="size-9 rounded object-cover" />
            ) : (
              <span className="flex size-9 items-center justify-center rounded bg-muted text-[10px] font-semibold">{extensionBadge(item.name, item.kind)}</span>
            )}
            <span className="min-w-0 flex-1 truncate">{item.name}</span>
            {item.size !== undefined && <span className="text-xs text-muted-foreground">{formatFileSize(item.size)}</span>}
            <Button type="button" variant="ghost" size="icon" aria-label={t("wpp_tpl_remove_aria", "Remover {{name}}", { name: item.name })} onClick={item.remove}>
              <X className="size-4" />
            </Button>
          </li>
        ))}
      </ul>
      {fold && items.length > FOLDED && (
        <Button type="button" variant="link" size="sm" className="self-start" onClick={() => setExpanded(!expanded)}>
          {hidden > 0 ? t("wpp_tpl_show_all", "Ver todos (+{{count}})", { count: hidden }) : t("wpp_tpl_show_less", "Ver menos")}
        </Button>
      )}
      {items.length < WP_MAX_ATTACHMENTS && (
        <Button type="button" variant="outline" size="sm" className="self-start" onClick={trigger}>
          <Paperclip className="size-4" />
          {items.length === 0 ? t("wpp_tpl_attach", "Anexar foto, vídeo ou arquivo") : t("wpp_tpl_attach_more", "Anexar mais arquivos")}
        </Button>
      )}
      <input ref={inputRef} type="file" accept={ACCEPT} multiple hidden onChange={onInputChange} data-testid="template-file-input" />
    </div>
  );
}
