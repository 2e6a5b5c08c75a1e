import { BookOpen, LifeBuoy, Mail, MessageCircle } from "lucide-react";
import { motion } from "motion/react";
import { useTranslation } from "react-i18next";
import { SettingsPageHero } from "../../core/components/SettingsPageHero";
import { settings } from "../../core/config";
import { HelpChannelRow } from "./HelpChannelRow";

/**
 * The company's help page: the support channels. Its texts have Portuguese
 * defaults and no entries in the translation files, so every language shows
 * them as they are.
 */
export default function HelpPage() {
  const { t } = useTranslation();
  return (
    <div data-slot="help-page" className="flex min-h-full flex-col">
      <SettingsPageHero title={t("help.title", "Ajuda")} icon={<LifeBuoy className="size-5" aria-hidden="true" />} />
      <div className="mx-auto flex w-full max-w-2xl flex-col gap-6 px-4 py-8">
        <motion.section
          initial={{ opacity: 0, y: 6 }}
          animate={{ opacity: 1, y: 0 }}
          transition={{ duration: 0.4 }}
          className="flex flex-col items-center gap-2 rounded-2xl bg-gradient-to-b from-violet-50 to-white px-6 py-10 text-center dark:from-violet-950/30 dark:to-transparent"
        >
          <span className="mb-2 flex size-14 items-center justify-center rounded-full bg-violet-100 text-violet-700 dark:bg-violet-900/40 dark:text-violet-200">
            <LifeBuoy className="size-7" aria-hidden="true" />
          </span>
          <span className="text-xs font-semibold tracking-widest text-violet-700 uppercase dark:text-violet-300">{t("help.eyebrow", "Suporte")}</span>
          <h1 className="font-display text-2xl font-semibold text-foreground">{t("help.heading", "Como podemos ajudar?")}</h1>
          <p className="text-sm text-muted-foreground">{t("help.subheading", "Escolha um canal de atendimento abaixo")}</p>
        </motion.section>
        <section className="flex flex-col gap-2">
          <h2 className="text-xs font-semibold tracking-widest text-muted-foreground uppercase">{t("help.channels", "Canais de atendimento")}</h2>
          <HelpChannelRow
            icon={<Mail className="size-5" aria-hidden="true" />}
            tint="bg-blue-50 text-blue-600 dark:bg-blue-950/40 dark:text-blue-300"
            title={t("help.email.title", "E-mail")}
            subtitle={settings.supportEmail}
            href={`mailto:${settings.supportEmail}`}
          />
          <HelpChannelRow
            icon={<MessageCircle className="size-5" aria-hidden="true" />}
            tint="bg-green-50 text-green-600 dark:bg-green-950/40 dark:text-green-300"
            title={t("help.chat.title", "Chat ao vivo")}
            subtitle={t("help.chat.hours", "Seg–Sex, 9h às 18h")}
            action={
              <span data-slot="help-chat-hint" className="flex max-w-[46%] items-center justify-end gap-1.5 text-right text-xs text-muted-foreground">
                <MessageCircle className="size-3.5 shrink-0 text-violet-600" aria-hidden="true" />
                {t("help.chat.hint", "Clique no balão de chat no canto inferior direito da tela")}
              </span>
            }
          />
          <HelpChannelRow
            icon={<BookOpen className="size-5" aria-hidden="true" />}
            tint="bg-violet-50 text-violet-600 dark:bg-violet-950/40 dark:text-violet-300"
            title={t("help.kb.title", "Base de conhecimento")}
            subtitle={t("help.kb.subtitle", "Artigos e tutoriais")}
            href={settings.helpCenterUrl}
          />
        </section>
      </div>
    </div>
  );
}
