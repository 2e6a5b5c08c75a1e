import { X } from "lucide-react";
import { useMemo } from "react";
import { safeMediaSrc } from "../../core/links";
import { i18n } from "../../core/translations";
import type { ChatMessage } from "../api/chat-records";
import { plainMessageText } from "../text/plain-text";

const QUOTE_LIMIT = 120;

/** The line under "Respondendo a …": the text without its markup, cut to 120 characters, else what the message carries. */
export function replySummary(message: ChatMessage): string {
  const text = plainMessageText(message.content.text ?? "");
  if (text !== "") return text.length > QUOTE_LIMIT ? `${text.slice(0, QUOTE_LIMIT)}…` : text;
  const medias = message.content.medias ?? [];
  if (medias.some((media) => media.type.startsWith("image"))) return i18n.t("chat_page.composer.reply_photo", "Foto");
  if (medias.length > 0) return i18n.t("chat_page.composer.reply_attachments", { count: medias.length, defaultValue_one: "{{count}} anexo", defaultValue_other: "{{count}} anexos" });
  return i18n.t("chat_page.composer.reply_empty", "(sem conteúdo)");
}

export function ReplyBanner({ message, onCancel }: { message: ChatMessage; onCancel: () => void }) {
  const picture = useMemo(() => {
    const first = (message.content.medias ?? []).find((media) => media.type.startsWith("image"));
    return first ? safeMediaSrc(first.url) : null;
  }, [message]);
  const cancel = i18n.t("chat_page.composer.cancel_reply", "Cancelar resposta");
  return (
    <div data-slot="composer-reply" className="border-vorn bg-muted/50 mx-3 mt-3 flex items-center gap-2 rounded-md border-l-4 px-3 py-2">
      {picture ? <img src={picture} alt="" className="size-10 shrink-0 rounded object-cover" /> : null}
      <div className="min-w-0 flex-1 text-sm">
        <p className="font-medium">
          {i18n.t("chat_page.composer.replying_to", "Respondendo a ")}
          {message.author?.name || i18n.t("chat_page.composer.unknown_user", "Usuário")}
        </p>
        <p className="text-muted-foreground truncate">{replySummary(message)}</p>
      </div>
      <button type="button" aria-label={cancel} title={cancel} onClick={onCancel} className="hover:bg-muted rounded p-1">
        <X className="size-4" aria-hidden="true" />
      </button>
    </div>
  );
}
