import { useState } from "react";
import { useTranslation } from "react-i18next";
import { useAuth } from "../../auth";
import { usePipelinesList } from "../../environments";
import {
  AlertDialog,
  AlertDialogAction,
  AlertDialogCancel,
  AlertDialogContent,
  AlertDialogDescription,
  AlertDialogFooter,
  AlertDialogHeader,
  AlertDialogTitle,
  Button,
  Input,
  Label,
  Select,
  SelectContent,
  SelectItem,
  SelectTrigger,
  SelectValue,
  Switch,
  toast,
} from "../../core/ui";
import { wpErrorText } from "../api/wp-error-text";
import { useNumberMutations } from "../api/wp-number-mutations";
import { MessageText } from "../message/MessageText";
import { formatPhone } from "../phone/format-phone";
import { signWithAttendant } from "../thread/useWpSenders";
import type { WpNumberView } from "./number-views";

export interface WpNumberSettingsProps {
  account: WpNumberView;
  onDisconnect?: () => void;
  onReconnect: () => void;
  onDelete: () => void;
}

const PREVIEW = [
  ["wpp_send_attendant_name_preview_1", "Bom dia! Já verifiquei seu pedido e ele está a caminho."],
  ["wpp_send_attendant_name_preview_2", "Qualquer coisa é só chamar por aqui."],
] as const;

/** The settings block of a number's profile: name, column of new leads, signature and the dangerous actions. */
export function WpNumberSettings({ account, onDisconnect, onReconnect, onDelete }: WpNumberSettingsProps) {
  // Remounted from the stored number whenever it changes, so the fields start from it.
  return <SettingsForm key={JSON.stringify(account)} account={account} onDisconnect={onDisconnect} onReconnect={onReconnect} onDelete={onDelete} />;
}

function SettingsForm({ account, onDisconnect, onReconnect, onDelete }: WpNumberSettingsProps) {
  const { t } = useTranslation();
  const { user } = useAuth();
  const { update, remove, disconnect } = useNumberMutations();
  const [name, setName] = useState(account.name);
  const [pipelineId, setPipelineId] = useState(account.defaultPipelineId === null ? "" : String(account.defaultPipelineId));
  const [signed, setSigned] = useState(account.sendAttendantName);
  const [asking, setAsking] = useState<"disconnect" | "delete" | null>(null);
  const columns = usePipelinesList(account.environment?.id ?? null);
  const changed = name !== account.name || pipelineId !== String(account.defaultPipelineId ?? "") || signed !== account.sendAttendantName;
  const canSave = changed && name.trim() !== "" && account.environment !== null && pipelineId !== "";
  const phone = formatPhone(account.phone);

  const save = async () => {
    try {
      await update.mutateAsync({
        id: account.id,
        fields: { name: name.trim(), phone_number: account.phone.trim(), environment_id: account.environment!.id, default_pipeline_id: Number(pipelineId), send_attendant_name: signed },
      });
      toast.success(t("wpp_settings_updated", "Configurações atualizadas com sucesso"));
    } catch (error) {
      toast.error(wpErrorText(error) ?? t("wpp_settings_update_error", "Erro ao atualizar configurações"));
    }
  };

  const confirm = async () => {
    if (asking === "disconnect") {
      try {
        await disconnect.mutateAsync(account.id);
        toast.success(t("connected_whatsapp_disconnected", "Número desconectado com sucesso"));
        onDisconnect?.();
      } catch (error) {
        toast.error(wpErrorText(error) ?? t("error_disconnect_whatsapp", "Erro ao desconectar número"));
      }
    } else if (asking === "delete") {
      try {
        await remove.mutateAsync(account.id);
        toast.success(t("wpp_number_deleted", "Número excluído com sucesso"));
        onDelete();
      } catch (error) {
        toast.error(wpErrorText(error) ?? t("wpp_error_delete_number", "Erro ao excluir número"));
      }
    }
    setAsking(null);
  };

  return (
    <section className="flex flex-col gap-4 rounded-lg border p-4" aria-label={t("settings_text", "Configurações")}>
      <div>
        <h3 className="font-medium">{t("settings_text", "Configurações")}</h3>
        <p className="text-sm text-muted-foreground">{t("environment_column_number", "Defina o ambiente e a coluna onde os contatos deste número serão organizados.")}</p>
      </div>
      <div className="grid gap-4 sm:grid-cols-2">
        <div className="flex flex-col gap-1.5">
          <Label htmlFor="wp-connection-name">{t("connection_name", "Nome da conexão")}</Label>
          <Input id="wp-connection-name" value={name} maxLength={120} onChange={(e) => setName(e.target.value)} placeholder={t("wpp_number_name_placeholder", "Nome do número")} />
          <p className="text-xs text-muted-foreground">{t("identify_number_vorn", "Nome de identificação deste número no Vorn.")}</p>
        </div>
        <div className="flex flex-col gap-1.5">
          <Label htmlFor="wp-number-phone">{t("number_text", "Número")}</Label>
          <Input id="wp-number-phone" value={phone} readOnly placeholder={t("wpp_phone_placeholder", "Número de telefone")} />
          <p className="text-xs text-muted-foreground">{t("number_associated_phone", "Número de telefone associado a esta conta.")}</p>
        </div>
        <div className="flex flex-col gap-1.5">
          <Label>{t("environment_text_whatsapp", "Ambiente")}</Label>
          <p className="flex h-9 items-center gap-2 rounded-md border px-3 text-sm">
            {account.environment ? (
              <>
                <span className="size-2.5 rounded-full" style={{ backgroundColor: account.environment.color ?? "#a1a1aa" }} />
                {account.environment.name}
              </>
            ) : (
              <span className="text-muted-foreground">{t("wpp_select_environment_placeholder", "Selecione um ambiente")}</span>
            )}
          </p>
        </div>
        <div className="flex flex-col gap-1.5">
          <Label id="wp-settings-column">{t("column_text", "Coluna")}</Label>
          <Select value={pipelineId} onValueChange={setPipelineId} disabled={!account.environment}>
            <SelectTrigger aria-labelledby="wp-settings-column">
              <SelectValue placeholder={account.environment ? t("wpp_select_column_placeholder", "Selecione uma coluna") : t("wpp_select_environment_first", "Selecione um ambiente primeiro")} />
            </SelectTrigger>
            <SelectContent>
              {(columns.data ?? []).map((column) => (
                <SelectItem key={column.id} value={String(column.id)}>
                  <span className="mr-2 inline-block size-2.5 rounded-full" style={{ backgroundColor: column.color ?? "#a1a1aa" }} />
                  {column.name}
                </SelectItem>
              ))}
            </SelectContent>
          </Select>
        </div>
      </div>
      <div className="flex flex-col gap-2 rounded-md border p-3">
        <div className="flex items-start justify-between gap-4">
          <div>
            <Label htmlFor="wp-attendant-name">{t("wpp_send_attendant_name", "Enviar nome do atendente")}</Label>
            <p className="text-xs text-muted-foreground">
              {t(
                "wpp_send_attendant_name_hint",
                "Toda mensagem de texto enviada para os clientes sai assinada com o nome do atendente que enviou, em negrito na primeira linha. O nome é o mesmo que a pessoa tem no Vorn.",
              )}
            </p>
          </div>
          <Switch id="wp-attendant-name" checked={signed} onCheckedChange={setSigned} />
        </div>
        <p className="text-xs font-medium text-muted-foreground">{t("wpp_send_attendant_name_preview", "Como o cliente vai receber")}</p>
        <div className="flex flex-col items-end gap-1" data-testid="wp-signature-preview">
          {PREVIEW.map(([key, text]) => (
            <div key={key} className="max-w-xs whitespace-pre-wrap rounded-lg bg-emerald-100 px-3 py-1.5 text-sm text-emerald-950 dark:bg-emerald-900 dark:text-emerald-50">
              <MessageText text={signed ? signWithAttendant(t(key, text), user?.name) : t(key, text)} />
            </div>
          ))}
        </div>
      </div>
      <div className="flex justify-end">
        <Button onClick={() => void save()} disabled={!canSave || update.isPending}>
          {update.isPending ? t("wpp_saving", "Salvando...") : t("wpp_save_changes", "Salvar alterações")}
        </Button>
      </div>
      <div className="flex flex-col gap-3 rounded-md border border-destructive/40 p-3">
        <div>
          <h4 className="font-medium text-destructive">{t("danger_zone", "Zona de perigo")}</h4>
          <p className="text-xs text-muted-foreground">{t("danger_zone_desc", "Ações sensíveis para este número.")}</p>
        </div>
        {account.status === "connected" ? (
          <DangerRow
            title={t("wpp_disconnect_whatsapp", "Desconectar WhatsApp")}
            hint={t("wpp_disconnect_hint", "O número para de receber e enviar mensagens, mas continua cadastrado.")}
            action={t("disconect_text", "Desconectar")}
            onClick={() => setAsking("disconnect")}
          />
        ) : (
          <DangerRow
            title={t("wpp_reconnect_whatsapp", "Reconectar WhatsApp")}
            hint={t("wpp_reconnect_hint", "Reative o número para voltar a receber mensagens.")}
            action={t("reconnect_text", "Reconectar")}
            onClick={onReconnect}
          />
        )}
        <DangerRow
          title={t("exclude_from_system", "Excluir do sistema")}
          hint={t("exclude_from_system_desc", "Remove o número permanentemente do Vorn. Esta ação não pode ser desfeita.")}
          action={t("delete_text", "Excluir")}
          onClick={() => setAsking("delete")}
        />
      </div>
      <AlertDialog open={asking !== null} onOpenChange={(open) => !open && setAsking(null)}>
        <AlertDialogContent>
          <AlertDialogHeader>
            <AlertDialogTitle>
              {asking === "delete" ? t("wpp_delete_number_title", "Excluir número do sistema?") : t("wpp_disconnect_title", "Desconectar número?")}
            </AlertDialogTitle>
            <AlertDialogDescription>
              {asking === "delete"
                ? `${t("wpp_delete_number_desc_prefix", "O número")} ${phone} ${t("wpp_delete_number_desc_suffix", "será removido permanentemente do Vorn. Esta ação não pode ser desfeita.")}`
                : `${t("wpp_disconnect_desc_prefix", "O número")} ${phone} ${t("wpp_disconnect_desc_suffix", "deixará de receber e enviar mensagens, mas continuará cadastrado.")}`}
            </AlertDialogDescription>
          </AlertDialogHeader>
          <AlertDialogFooter>
            <AlertDialogCancel>{t("go_back", "Voltar")}</AlertDialogCancel>
            <AlertDialogAction
              onClick={(event) => {
                event.preventDefault();
                void confirm();
              }}
              disabled={remove.isPending || disconnect.isPending}
            >
              {asking === "delete"
                ? remove.isPending
                  ? t("wpp_deleting", "Excluindo...")
                  : t("delete_text", "Excluir")
                : disconnect.isPending
                  ? t("wpp_disconnecting", "Desconectando...")
                  : t("wpp_disconnect", "Desconectar")}
            </AlertDialogAction>
          </AlertDialogFooter>
        </AlertDialogContent>
      </AlertDialog>
    </section>
  );
}

function DangerRow({ title, hint, action, onClick }: { title: string; hint: string; action: string; onClick: () => void }) {
  return (
    <div className="flex items-center justify-between gap-4">
      <div>
        <p className="text-sm font-medium">{title}</p>
        <p className="text-xs text-muted-foreground">{hint}</p>
      </div>
      <Button variant="outline" size="sm" onClick={onClick}>
        {action}
      </Button>
    </div>
  );
}
