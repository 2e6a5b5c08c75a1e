import { Copy, Hash, MoreHorizontal } from "lucide-react";
import { useMemo, useState } from "react";
import { useTranslation } from "react-i18next";
import { useNavigate } from "react-router";
import { copyWithToast, useChatWebhookMutations, useEnterpriseWebhookMutations, useEnterpriseWebhooks, WebhookPayloadExample, type InboundWebhook } from "../../chat";
import { useEnterpriseContext } from "../../companies";
import { SettingsPageHero } from "../../core/components/SettingsPageHero";
import {
  AlertDialog,
  AlertDialogCancel,
  AlertDialogContent,
  AlertDialogDescription,
  AlertDialogFooter,
  AlertDialogHeader,
  AlertDialogTitle,
  Button,
  DropdownMenu,
  DropdownMenuContent,
  DropdownMenuItem,
  DropdownMenuSeparator,
  DropdownMenuTrigger,
  Input,
  Switch,
  toast,
} from "../../core/ui";
import { CreateWebhookDialog } from "./CreateWebhookDialog";
import { createdAge, createdMoment, searchWebhooks, webhookLabel } from "./webhook-rows";

const messageOf = (error: unknown) => {
  const message = (error as { message?: unknown } | null)?.message;
  return typeof message === "string" && message !== "" ? message : undefined;
};
const statusOf = (error: unknown) => (error as { status?: unknown } | null)?.status;

/** /c/{uuid}/settings/webhooks: every inbound webhook of the company, channel and WhatsApp. */
export default function WebhooksPage() {
  const { t } = useTranslation();
  const { enterprise } = useEnterpriseContext();
  const list = useEnterpriseWebhooks(enterprise?.id);
  const [search, setSearch] = useState("");
  const [creating, setCreating] = useState(false);
  const webhooks = useMemo(() => list.data?.data ?? [], [list.data]);
  const shown = useMemo(() => searchWebhooks(webhooks, search), [webhooks, search]);
  return (
    <div className="flex flex-col gap-6 p-6" data-slot="webhooks-page">
      <SettingsPageHero
        title={t("webhooks_page_title", "Webhooks")}
        action={<Button onClick={() => setCreating(true)}>{t("webhooks_page_create_button", "Criar webhook")}</Button>}
        className="-mx-6 -mt-6"
      />
      <Input value={search} onChange={(event) => setSearch(event.target.value)} placeholder={t("webhooks_page_search_placeholder", "Buscar por canal ou nome do webhook")} className="max-w-sm" />
      {list.isPending ? (
        <div className="flex flex-col gap-2">
          {[0, 1, 2].map((index) => (
            <div key={index} className="h-20 animate-pulse rounded-lg bg-muted" />
          ))}
        </div>
      ) : shown.length === 0 ? (
        <div className="flex flex-col items-center gap-2 rounded-lg border p-8 text-center">
          {search.trim() ? (
            <>
              <p className="font-medium">{t("webhooks_page_empty_search_title", "Nenhum webhook encontrado")}</p>
              <p className="text-sm text-muted-foreground">{t("webhooks_page_empty_search_description", "Tente outro termo de busca.")}</p>
            </>
          ) : (
            <>
              <p className="font-medium">{t("webhooks_page_empty_title", "Nenhum webhook configurado")}</p>
              <p className="max-w-md text-sm text-muted-foreground">
                {t("webhooks_page_empty_description", "Crie um webhook vinculado a um canal ou a um número de WhatsApp para receber notificações de serviços externos.")}
              </p>
              <Button onClick={() => setCreating(true)}>{t("webhooks_page_create_button", "Criar webhook")}</Button>
            </>
          )}
        </div>
      ) : (
        <ul className="flex flex-col gap-2">
          {shown.map((webhook) =>
            webhook.type === "chat" && webhook.chat ? (
              <ChannelRow key={webhook.id} webhook={webhook} chatId={webhook.chat.id} companyUuid={enterprise?.uuid ?? ""} />
            ) : (
              <WhatsAppRow key={webhook.id} webhook={webhook} companyId={enterprise?.id ?? ""} onGone={() => void list.refetch()} />
            ),
          )}
        </ul>
      )}
      {creating && enterprise && <CreateWebhookDialog companyId={enterprise.id} taken={webhooks} onClose={() => setCreating(false)} />}
    </div>
  );
}

interface RowActions {
  toggle: (active: boolean) => Promise<unknown>;
  regenerate: () => Promise<unknown>;
  remove: () => Promise<unknown>;
  busy: boolean;
  /** A refused call's text; a WhatsApp webhook gone from the service gets its own. */
  failed: (error: unknown, fallback: string) => void;
}

function ChannelRow({ webhook, chatId, companyUuid }: { webhook: InboundWebhook; chatId: number; companyUuid: string }) {
  const { t } = useTranslation();
  const navigate = useNavigate();
  const { update, regenerate, remove } = useChatWebhookMutations(chatId);
  const open = () => void navigate(`/c/${companyUuid}/chat/${chatId}/messages`);
  return (
    <WebhookRow
      webhook={webhook}
      target={
        <button type="button" className="hover:underline" title={t("webhooks_page_open_channel", "Abrir canal")} onClick={open}>
          {webhook.chat?.title || t("webhooks_page_channel_fallback", "Canal")}
        </button>
      }
      onOpenChannel={open}
      actions={{
        toggle: (active) => update.mutateAsync({ active }),
        regenerate: () => regenerate.mutateAsync(),
        remove: () => remove.mutateAsync(),
        busy: update.isPending || regenerate.isPending || remove.isPending,
        failed: (error, fallback) => toast.error(messageOf(error) ?? fallback),
      }}
    />
  );
}

function WhatsAppRow({ webhook, companyId, onGone }: { webhook: InboundWebhook; companyId: number | string; onGone: () => void }) {
  const { t } = useTranslation();
  const { update, regenerate, remove } = useEnterpriseWebhookMutations(companyId);
  const place = [webhook.whatsapp_environment?.name, webhook.whatsapp_pipeline?.name].filter(Boolean).join(" · ");
  return (
    <WebhookRow
      webhook={webhook}
      target={<span>{place || webhook.wp_number?.name}</span>}
      actions={{
        toggle: (active) => update.mutateAsync({ id: webhook.id, active }),
        regenerate: () => regenerate.mutateAsync(webhook.id),
        remove: () => remove.mutateAsync(webhook.id),
        busy: update.isPending || regenerate.isPending || remove.isPending,
        failed: (error, fallback) => {
          if (statusOf(error) === 404) {
            toast.error(t("webhooks_page_not_found_toast", "Este webhook já não existe mais"));
            onGone();
          } else toast.error(messageOf(error) ?? fallback);
        },
      }}
    />
  );
}

function WebhookRow({ webhook, target, onOpenChannel, actions }: { webhook: InboundWebhook; target: React.ReactNode; onOpenChannel?: () => void; actions: RowActions }) {
  const { t, i18n } = useTranslation();
  const [example, setExample] = useState(false);
  const [asking, setAsking] = useState<"regenerate" | "remove" | null>(null);
  const fallback = t("webhooks_page_channel_fallback", "Canal");
  const label = webhookLabel(webhook, fallback);
  const subject = webhook.type === "whatsapp" ? webhook.wp_number?.name || "WhatsApp" : webhook.chat?.title || fallback;
  const copyUrl = () => void copyWithToast(webhook.url, t("webhooks_page_url_copied", "URL copiada"), t("webhooks_page_copy_error", "Não foi possível copiar"));
  const toggle = (active: boolean) =>
    actions
      .toggle(active)
      .then(() => toast.success(active ? t("webhooks_page_activated_toast", "Webhook ativado") : t("webhooks_page_deactivated_toast", "Webhook desativado")))
      .catch((error: unknown) => actions.failed(error, t("webhooks_page_update_error", "Erro ao atualizar")));
  const confirm = () => {
    const run =
      asking === "regenerate"
        ? actions
            .regenerate()
            .then(() => toast.success(t("webhooks_page_regenerated_toast", "Webhook regenerado")))
            .catch((error: unknown) => actions.failed(error, t("webhooks_page_regenerate_error", "Erro ao regenerar")))
        : actions
            .remove()
            .then(() => toast.success(t("webhooks_page_removed_toast", "Webhook removido")))
            .catch((error: unknown) => actions.failed(error, t("webhooks_page_remove_error", "Erro ao remover")));
    void run.finally(() => setAsking(null));
  };
  return (
    <li className="flex flex-col gap-2 rounded-lg border p-4" data-webhook-id={webhook.id}>
      <div className="flex items-center gap-3">
        <span className="flex size-9 items-center justify-center rounded-full bg-muted">
          <Hash className="size-4" />
        </span>
        <div className="min-w-0 flex-1">
          <p className="flex items-center gap-1 font-medium">
            {webhook.name || webhook.type === "whatsapp" ? label : target}
            <span className="text-muted-foreground">·</span>
            <span className={webhook.active ? "text-emerald-600" : "text-muted-foreground"}>{webhook.active ? t("active_badge", "Ativo") : t("inactive_text", "Inativo")}</span>
          </p>
          <p className="flex flex-wrap items-center gap-1 text-xs text-muted-foreground">
            {webhook.name && (
              <>
                {target}
                <span>·</span>
              </>
            )}
            {t("webhooks_page_created_prefix", "Criado")} {createdAge(webhook.created_at, i18n.language)}
          </p>
        </div>
        <Switch
          checked={webhook.active}
          disabled={actions.busy}
          aria-label={webhook.active ? t("webhooks_page_deactivate", "Desativar webhook") : t("webhooks_page_activate", "Ativar webhook")}
          onCheckedChange={(active) => void toggle(active)}
        />
        <Button variant="outline" size="sm" onClick={() => setExample(!example)}>
          {example ? t("webhooks_page_hide_payload", "Ocultar exemplo de payload") : t("webhooks_page_show_payload", "Ver exemplo de payload")}
        </Button>
        <DropdownMenu>
          <DropdownMenuTrigger asChild>
            <Button variant="ghost" size="icon" aria-label={t("webhooks_page_actions", "Ações")}>
              <MoreHorizontal className="size-4" />
            </Button>
          </DropdownMenuTrigger>
          <DropdownMenuContent align="end">
            {webhook.type === "chat" && (
              <DropdownMenuItem disabled={!onOpenChannel} onSelect={onOpenChannel}>
                {t("webhooks_page_open_channel", "Abrir canal")}
              </DropdownMenuItem>
            )}
            <DropdownMenuItem onSelect={copyUrl}>{t("webhooks_page_copy_url", "Copiar URL")}</DropdownMenuItem>
            <DropdownMenuItem onSelect={() => setAsking("regenerate")}>{t("webhooks_page_regenerate", "Regenerar")}</DropdownMenuItem>
            <DropdownMenuSeparator />
            <DropdownMenuItem className="text-destructive" onSelect={() => setAsking("remove")}>
              {t("remove_text", "Remover")}
            </DropdownMenuItem>
          </DropdownMenuContent>
        </DropdownMenu>
      </div>
      <div className="flex items-center gap-2">
        <code className="min-w-0 flex-1 truncate rounded bg-muted px-2 py-1 text-xs" data-testid="webhook-url">
          {webhook.url}
        </code>
        <Button variant="ghost" size="icon" aria-label={t("webhooks_page_copy_url", "Copiar URL")} onClick={copyUrl}>
          <Copy className="size-4" />
        </Button>
      </div>
      {example && <WebhookPayloadExample kind={webhook.type === "whatsapp" ? "whatsapp" : "channel"} />}
      <AlertDialog open={asking !== null} onOpenChange={(open) => !open && setAsking(null)}>
        <AlertDialogContent>
          <AlertDialogHeader>
            <AlertDialogTitle>
              {asking === "regenerate" ? t("webhooks_page_regenerate_dialog_title", "Regenerar webhook?") : t("webhooks_page_remove_dialog_title", "Remover webhook?")}
            </AlertDialogTitle>
            <AlertDialogDescription>
              {asking === "regenerate"
                ? t(
                    "webhooks_page_regenerate_dialog_description",
                    'A URL e o secret atuais de "{{name}}" vão parar de funcionar imediatamente. Qualquer serviço externo configurado precisará ser atualizado.',
                    { name: subject },
                  )
                : t("webhooks_page_remove_dialog_description", '"{{name}}" vai parar de receber notificações externas (criado {{date}}).', {
                    name: subject,
                    date: createdMoment(webhook.created_at, i18n.language),
                  })}
            </AlertDialogDescription>
          </AlertDialogHeader>
          <AlertDialogFooter>
            <AlertDialogCancel>{t("cancel_text", "Cancelar")}</AlertDialogCancel>
            <Button variant={asking === "remove" ? "destructive" : "default"} disabled={actions.busy} onClick={confirm}>
              {asking === "regenerate"
                ? actions.busy
                  ? t("webhooks_page_regenerating", "Regenerando...")
                  : t("webhooks_page_regenerate", "Regenerar")
                : actions.busy
                  ? t("webhooks_page_removing", "Removendo...")
                  : t("remove_text", "Remover")}
            </Button>
          </AlertDialogFooter>
        </AlertDialogContent>
      </AlertDialog>
    </li>
  );
}
