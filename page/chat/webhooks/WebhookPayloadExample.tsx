import { Copy } from "lucide-react";
import { useTranslation } from "react-i18next";
import { Button, cn } from "../../core/ui";
import { copyWithToast } from "./copy-text";
import { WEBHOOK_PAYLOAD_EXAMPLE } from "./webhook-records";

/** The body an outside system posts, with a copy button and the optional fields. */
export function WebhookPayloadExample({ kind = "channel", className }: { kind?: "channel" | "whatsapp"; className?: string }) {
  const { t } = useTranslation();
  return (
    <div className={cn("flex flex-col gap-2 rounded-md border bg-muted/40 p-3 text-sm", className)} data-slot="webhook-payload">
      <div className="flex items-center justify-between">
        <p className="font-medium">{t("webhook_payload_title", "Exemplo de payload")}</p>
        <Button
          variant="ghost"
          size="icon"
          aria-label={t("webhook_payload_copy", "Copiar exemplo de payload")}
          onClick={() => void copyWithToast(WEBHOOK_PAYLOAD_EXAMPLE, t("webhook_payload_copied", "Payload copiado"), t("webhooks_page_copy_error", "Não foi possível copiar"))}
        >
          <Copy className="size-4" />
        </Button>
      </div>
      <p className="text-muted-foreground">
        {t("webhook_payload_intro", "Envie um POST para a URL acima com este formato para gerar")}{" "}
        {kind === "whatsapp" ? t("webhook_payload_whatsapp", "uma mensagem na conversa de WhatsApp.") : t("webhook_payload_channel", "uma mensagem de webhook no canal.")}
      </p>
      <pre className="overflow-x-auto rounded bg-background p-2 font-mono text-xs">{WEBHOOK_PAYLOAD_EXAMPLE}</pre>
      <p className="text-xs text-muted-foreground">
        {t("webhook_payload_optional", "Também aceita campos opcionais como")} <code>title</code>, <code>status</code>, <code>source</code>
        {t("webhook_payload_and", " e")} <code>url</code>
        {t("webhook_payload_optional_end", " pra formatar melhor a mensagem.")}
      </p>
    </div>
  );
}
