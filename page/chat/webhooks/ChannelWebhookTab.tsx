import { Check, Copy } from "lucide-react";
import { useEffect, useState } from "react";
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
  Input,
  Label,
  Switch,
  toast,
} from "../../core/ui";
import { copyWithToast } from "./copy-text";
import { useChatWebhook, useChatWebhookMutations } from "./use-webhooks";
import { WebhookPayloadExample } from "./WebhookPayloadExample";

type Id = string | number;
const failure = (error: unknown, fallback: string) => {
  const message = (error as { message?: unknown } | null)?.message;
  return typeof message === "string" && message !== "" ? message : fallback;
};

/** A channel's inbound webhook: its name, address, switch, a new address and removal. */
export function ChannelWebhookTab({ chatId }: { chatId: Id }) {
  const { t } = useTranslation();
  const query = useChatWebhook(chatId);
  const { create, update, remove, regenerate } = useChatWebhookMutations(chatId);
  const webhook = query.data?.data ?? null;
  const [name, setName] = useState(webhook?.name ?? "");
  const [copied, setCopied] = useState(false);
  const [asking, setAsking] = useState<"regenerate" | "remove" | null>(null);
  const saved = webhook?.name ?? "";
  // A name saved elsewhere (or a new webhook) replaces the field's text.
  const [shownSaved, setShownSaved] = useState(saved);
  if (shownSaved !== saved) {
    setShownSaved(saved);
    setName(saved);
  }
  useEffect(() => {
    if (!copied) return;
    const timer = setTimeout(() => setCopied(false), 2000);
    return () => clearTimeout(timer);
  }, [copied]);
  const busy = create.isPending || update.isPending || remove.isPending || regenerate.isPending;

  const saveName = () =>
    update.mutate(
      { name: name.trim() === "" ? null : name.trim() },
      { onSuccess: () => toast.success(t("webhook_name_saved", "Nome do webhook atualizado")), onError: (error) => toast.error(failure(error, t("webhook_name_error", "Erro ao salvar nome"))) },
    );
  const confirm = () => {
    const closing = { onSettled: () => setAsking(null) };
    if (asking === "regenerate")
      regenerate.mutate(undefined, {
        ...closing,
        onSuccess: () => toast.success(t("webhooks_page_regenerated_toast", "Webhook regenerado")),
        onError: (error) => toast.error(failure(error, t("webhook_regenerate_error", "Erro ao regenerar webhook"))),
      });
    else
      remove.mutate(undefined, {
        ...closing,
        onSuccess: () => toast.success(t("webhooks_page_removed_toast", "Webhook removido")),
        onError: (error) => toast.error(failure(error, t("webhook_remove_error", "Erro ao remover webhook"))),
      });
  };

  return (
    <div className="flex flex-col gap-4" data-slot="channel-webhook">
      <div className="flex items-start justify-between gap-3">
        <div>
          <p className="font-medium">{t("webhook_channel_title", "Webhook do canal")}</p>
          <p className="text-sm text-muted-foreground">
            {t("webhook_channel_desc", "Receba notificações de serviços externos (GitHub, GitLab, Stripe, Dokploy, etc.) direto neste canal. Use a URL abaixo como endpoint nos webhooks daquele serviço.")}
          </p>
        </div>
        {webhook && (
          <Switch
            checked={webhook.active}
            disabled={busy}
            aria-label={t("webhook_active", "Webhook ativo")}
            onCheckedChange={(active) =>
              update.mutate(
                { active },
                {
                  onSuccess: () => toast.success(active ? t("webhooks_page_activated_toast", "Webhook ativado") : t("webhooks_page_deactivated_toast", "Webhook desativado")),
                  onError: (error) => toast.error(failure(error, t("webhook_update_error", "Erro ao atualizar webhook"))),
                },
              )
            }
          />
        )}
      </div>
      {query.isPending ? (
        <p className="text-sm text-muted-foreground">{t("loading_text", "Carregando...")}</p>
      ) : webhook ? (
        <>
          <div className="flex flex-col gap-1.5">
            <Label htmlFor="channel-webhook-name">{t("name_text", "Nome")}</Label>
            <div className="flex gap-2">
              <Input
                id="channel-webhook-name"
                value={name}
                placeholder="Ex.: Deploy notifications"
                onChange={(event) => setName(event.target.value)}
                onKeyDown={(event) => {
                  if (event.key === "Enter" && name.trim() !== saved) saveName();
                  if (event.key === "Escape") setName(saved);
                }}
              />
              {name.trim() !== saved && (
                <>
                  <Button size="sm" disabled={busy} onClick={saveName}>
                    {t("webhook_save_name", "Salvar nome")}
                  </Button>
                  <Button size="sm" variant="outline" onClick={() => setName(saved)}>
                    {t("cancel_text", "Cancelar")}
                  </Button>
                </>
              )}
            </div>
          </div>
          <div className="flex flex-col gap-1.5">
            <Label htmlFor="channel-webhook-url">URL</Label>
            <p className="text-xs text-muted-foreground">{t("webhook_url_hint", "Configure essa URL como destino do webhook no serviço externo.")}</p>
            <div className="flex gap-2">
              <Input id="channel-webhook-url" readOnly value={webhook.url} className="font-mono text-xs" onFocus={(event) => event.target.select()} data-testid="channel-webhook-url" />
              <Button
                size="sm"
                variant="outline"
                onClick={() => void copyWithToast(webhook.url, t("webhooks_page_url_copied", "URL copiada"), t("webhooks_page_copy_error", "Não foi possível copiar")).then(setCopied)}
              >
                {copied ? <Check className="size-4" /> : <Copy className="size-4" />}
                {copied ? t("webhook_copied", "Copiado") : t("webhooks_page_copy_url", "Copiar URL")}
              </Button>
            </div>
          </div>
          <WebhookPayloadExample kind="channel" />
          <div className="flex flex-col gap-2">
            <p className="text-sm font-medium">{t("webhook_actions", "Ações")}</p>
            <div className="flex gap-2">
              <Button size="sm" variant="outline" onClick={() => setAsking("regenerate")}>
                {t("webhook_generate_new", "Gerar novo webhook")}
              </Button>
              <Button size="sm" variant="destructive" onClick={() => setAsking("remove")}>
                {t("webhook_delete", "Excluir webhook")}
              </Button>
            </div>
          </div>
        </>
      ) : (
        <div className="flex flex-col items-center gap-2 rounded-lg border p-6 text-center">
          <p className="font-medium">{t("webhooks_page_empty_title", "Nenhum webhook configurado")}</p>
          <p className="text-sm text-muted-foreground">{t("webhook_channel_empty", "Crie um webhook para começar a receber notificações automatizadas neste canal.")}</p>
          <Button
            size="sm"
            disabled={create.isPending}
            onClick={() =>
              create.mutate(undefined, {
                onSuccess: () => toast.success(t("webhooks_page_created_toast", "Webhook criado")),
                onError: (error) => toast.error(failure(error, t("webhooks_page_create_error", "Erro ao criar webhook"))),
              })
            }
          >
            {create.isPending ? t("webhooks_page_creating", "Criando...") : t("webhooks_page_create_button", "Criar webhook")}
          </Button>
        </div>
      )}
      <AlertDialog open={asking !== null} onOpenChange={(open) => !open && setAsking(null)}>
        <AlertDialogContent>
          <AlertDialogHeader>
            <AlertDialogTitle>{asking === "regenerate" ? t("webhook_generate_new_confirm", "Gerar novo webhook?") : t("webhook_delete_confirm", "Excluir webhook?")}</AlertDialogTitle>
            <AlertDialogDescription>
              {asking === "regenerate"
                ? t("webhook_generate_new_desc", "A URL e o secret atuais vão parar de funcionar imediatamente. Qualquer serviço externo que mande pra eles vai precisar ser reconfigurado com os novos valores.")
                : t("webhook_delete_desc", "O canal vai parar de receber notificações externas. Você pode criar um novo webhook depois, mas a URL e o secret serão diferentes.")}
            </AlertDialogDescription>
          </AlertDialogHeader>
          <AlertDialogFooter>
            <AlertDialogCancel>{t("cancel_text", "Cancelar")}</AlertDialogCancel>
            <Button variant={asking === "remove" ? "destructive" : "default"} disabled={busy} onClick={confirm}>
              {asking === "regenerate"
                ? regenerate.isPending
                  ? t("webhook_generating", "Gerando...")
                  : t("webhook_generate_new", "Gerar novo webhook")
                : remove.isPending
                  ? t("wpp_deleting", "Excluindo...")
                  : t("delete_text", "Excluir")}
            </Button>
          </AlertDialogFooter>
        </AlertDialogContent>
      </AlertDialog>
    </div>
  );
}
