import { useEnvironmentContext } from "../../environments";
import { MainContentLayout } from "../../layout";
import { EnvironmentWhatsAppSettings } from "./EnvironmentWhatsAppSettings";

/** The environment's WhatsApp settings as a page of their own, reached from the environment's inbox. */
export default function EnvironmentWhatsAppSettingsPage() {
  const { environment } = useEnvironmentContext();
  const name = environment?.name || "Ambiente";
  return (
    <MainContentLayout documentTitle={`${name} | Vorn`} hideSearch headerTitle={<span className="font-semibold">WhatsApp — {name}</span>}>
      <div className="mx-auto w-full max-w-2xl py-6">{environment ? <EnvironmentWhatsAppSettings /> : <p className="text-sm text-muted-foreground">Carregando...</p>}</div>
    </MainContentLayout>
  );
}
