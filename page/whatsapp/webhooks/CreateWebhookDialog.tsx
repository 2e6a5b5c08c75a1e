import { useState } from "react";
import { useTranslation } from "react-i18next";
import { useChatWebhookMutations, useChats, useEnterpriseWebhookMutations, type InboundWebhook } from "../../chat";
import {
  Button,
  cn,
  Dialog,
  DialogContent,
  DialogDescription,
  DialogFooter,
  DialogHeader,
  DialogTitle,
  Input,
  Label,
  Select,
  SelectContent,
  SelectItem,
  SelectTrigger,
  SelectValue,
  toast,
} from "../../core/ui";
import { useEnvironmentsQuery, usePipelinesList } from "../../environments";
import { useWhatsAppNumbers } from "../api/wp-queries";
import { formatPhone } from "../phone/format-phone";

type Kind = "channel" | "whatsapp";
const messageOf = (error: unknown) => {
  const message = (error as { message?: unknown } | null)?.message;
  return typeof message === "string" && message !== "" ? message : undefined;
};

/** A new webhook for a channel without one, or for a WhatsApp number landing leads in a column. */
export function CreateWebhookDialog({ companyId, taken, onClose }: { companyId: number; taken: readonly InboundWebhook[]; onClose: () => void }) {
  const { t } = useTranslation();
  const [kind, setKind] = useState<Kind>("channel");
  const [chatId, setChatId] = useState<string | null>(null);
  const [channelSearch, setChannelSearch] = useState("");
  const [name, setName] = useState("");
  const [numberId, setNumberId] = useState("");
  const [environmentId, setEnvironmentId] = useState("");
  const [pipelineId, setPipelineId] = useState("");
  const chats = useChats();
  const numbers = useWhatsAppNumbers();
  const environments = useEnvironmentsQuery(companyId);
  const columns = usePipelinesList(environmentId || null);
  const channelCreate = useChatWebhookMutations(chatId ?? "").create;
  const whatsappCreate = useEnterpriseWebhookMutations(companyId).create;

  const withWebhook = new Set(taken.flatMap((webhook) => (webhook.chat ? [String(webhook.chat.id)] : [])));
  const lists = chats.data?.data;
  const seen = new Map<string, { id: string; name: string }>();
  const favorites = lists?.favorites;
  const favoriteChannels = Array.isArray(favorites) ? favorites : (favorites?.channel ?? []);
  for (const chat of [...(lists?.channel ?? []), ...favoriteChannels]) {
    if (chat.kind === "channel" && !withWebhook.has(String(chat.id))) seen.set(String(chat.id), { id: String(chat.id), name: chat.name ?? "" });
  }
  const candidates = [...seen.values()];
  const matching = candidates.filter((chat) => chat.name.toLowerCase().includes(channelSearch.trim().toLowerCase()));
  const running = channelCreate.isPending || whatsappCreate.isPending;
  const complete = kind === "channel" ? chatId !== null : numberId !== "" && environmentId !== "" && pipelineId !== "";

  const done = {
    onSuccess: () => {
      toast.success(t("webhooks_page_created_toast", "Webhook criado"));
      onClose();
    },
    onError: (error: unknown) => toast.error(messageOf(error) ?? t("webhooks_page_create_error", "Erro ao criar webhook")),
  };
  const create = () => {
    if (kind === "channel") channelCreate.mutate(name, done);
    else whatsappCreate.mutate({ name, wp_number_id: numberId, whatsapp_environment_id: Number(environmentId), whatsapp_pipeline_id: Number(pipelineId) }, done);
  };

  const numberList = numbers.data ?? [];
  const environmentList = environments.data ?? [];
  const columnList = columns.data ?? [];
  return (
    <Dialog open onOpenChange={(open) => !open && onClose()}>
      <DialogContent>
        <DialogHeader>
          <DialogTitle>{t("webhooks_page_create_button", "Criar webhook")}</DialogTitle>
          <DialogDescription>{t("webhooks_page_create_dialog_description", "Escolha o canal onde o webhook receberá as notificações.")}</DialogDescription>
        </DialogHeader>
        <div className="flex gap-2">
          {(
            [
              ["channel", t("webhooks_page_kind_channel", "Canal")],
              ["whatsapp", "WhatsApp"],
            ] as const
          ).map(([value, label]) => (
            <Button key={value} type="button" variant={kind === value ? "default" : "outline"} size="sm" aria-pressed={kind === value} onClick={() => setKind(value)}>
              {label}
            </Button>
          ))}
        </div>
        {kind === "channel" ? (
          candidates.length === 0 ? (
            <p className="text-sm text-muted-foreground">{t("webhooks_page_no_available_channels", "Todos os seus canais já têm webhook configurado.")}</p>
          ) : (
            <div className="flex flex-col gap-3">
              <Input value={channelSearch} onChange={(event) => setChannelSearch(event.target.value)} placeholder={t("webhooks_page_search_channel_placeholder", "Buscar canal")} />
              <ul className="flex max-h-48 flex-col gap-1 overflow-y-auto" role="listbox" aria-label={t("webhooks_page_kind_channel", "Canal")}>
                {matching.length === 0 && <li className="text-sm text-muted-foreground">{t("webhooks_page_no_channel_found", "Nenhum canal encontrado.")}</li>}
                {matching.map((chat) => (
                  <li key={chat.id}>
                    <button
                      type="button"
                      role="option"
                      aria-selected={chatId === chat.id}
                      className={cn("flex w-full items-center justify-between rounded px-2 py-1.5 text-left text-sm hover:bg-muted", chatId === chat.id && "bg-muted")}
                      onClick={() => setChatId(chat.id)}
                    >
                      <span># {chat.name}</span>
                      {chatId === chat.id && <span className="text-xs text-muted-foreground">{t("webhooks_page_selected", "Selecionado")}</span>}
                    </button>
                  </li>
                ))}
              </ul>
              <div className="flex flex-col gap-1.5">
                <Label htmlFor="webhook-name">{t("webhooks_page_name_optional", "Nome (opcional)")}</Label>
                <Input id="webhook-name" value={name} onChange={(event) => setName(event.target.value)} placeholder="Ex.: Deploy notifications" />
              </div>
            </div>
          )
        ) : (
          <div className="flex flex-col gap-3">
            <div className="flex flex-col gap-1.5">
              <Label htmlFor="webhook-wp-name">{t("webhooks_page_webhook_name_label", "Nome do Webhook")}</Label>
              <Input id="webhook-wp-name" value={name} onChange={(event) => setName(event.target.value)} placeholder="Ex.: Atendimento Comercial" />
            </div>
            <PickOne
              label={t("webhooks_page_whatsapp_number_label", "Número do WhatsApp")}
              value={numberId}
              onChange={setNumberId}
              empty={t("webhooks_page_no_numbers", "Nenhum número cadastrado")}
              placeholder={t("webhooks_page_select_number", "Selecione um número")}
              options={numberList.map((number) => [String(number.id), number.phone_number ? `${number.name} · ${formatPhone(number.phone_number)}` : number.name])}
            />
            <PickOne
              label={t("environment_word", "Ambiente")}
              value={environmentId}
              onChange={(value) => {
                setEnvironmentId(value);
                setPipelineId("");
              }}
              empty={t("webhooks_page_no_environments", "Nenhum ambiente cadastrado")}
              placeholder={t("wpp_select_environment_placeholder", "Selecione um ambiente")}
              options={environmentList.map((environment) => [String(environment.id), environment.name])}
            />
            <PickOne
              label={t("column_text", "Coluna")}
              value={pipelineId}
              onChange={setPipelineId}
              disabled={environmentId === ""}
              empty={environmentId === "" ? t("wpp_select_environment_first", "Selecione um ambiente primeiro") : t("webhooks_page_no_columns", "Nenhuma coluna cadastrada")}
              placeholder={t("wpp_select_column_placeholder", "Selecione uma coluna")}
              options={columnList.map((column) => [String(column.id), column.name])}
            />
          </div>
        )}
        <DialogFooter>
          <Button variant="outline" onClick={onClose}>
            {t("cancel_text", "Cancelar")}
          </Button>
          <Button disabled={running || !complete} onClick={create}>
            {running ? t("webhooks_page_creating", "Criando...") : t("create_task_only", "Criar")}
          </Button>
        </DialogFooter>
      </DialogContent>
    </Dialog>
  );
}

function PickOne({
  label,
  value,
  onChange,
  options,
  empty,
  placeholder,
  disabled = false,
}: {
  label: string;
  value: string;
  onChange: (value: string) => void;
  options: Array<[string, string]>;
  empty: string;
  placeholder: string;
  disabled?: boolean;
}) {
  return (
    <div className="flex flex-col gap-1.5">
      <Label>{label}</Label>
      <Select value={value} onValueChange={onChange} disabled={disabled || options.length === 0}>
        <SelectTrigger aria-label={label}>
          <SelectValue placeholder={disabled || options.length === 0 ? empty : placeholder} />
        </SelectTrigger>
        <SelectContent>
          {options.map(([id, text]) => (
            <SelectItem key={id} value={id}>
              {text}
            </SelectItem>
          ))}
        </SelectContent>
      </Select>
    </div>
  );
}
