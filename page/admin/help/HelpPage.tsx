import { useTranslation } from "react-i18next";
import { motion } from "motion/react";
import { BookOpen, LifeBuoy, Mail, MessageCircle } from "lucide-react";
import { SettingsPageHero } from "../../core/components/SettingsPageHero";
import { settings } from "../../core/config";
import { HelpChannelRow } from "./HelpChannelRow";

/** The support channels of the company's help page; its texts have no translations, so every language reads Portuguese. */
export default function HelpPage() {
  const { t } = useTranslation();
  const email = settings.supportEmail;
  return (
    <div data-slot="help-page" className="flex flex-col">
      <SettingsPageHero title={t("help.title", "Ajuda")} icon={<LifeBuoy className="size-5 text-foreground" aria-hidden="true" />} />
      <div className="mx-auto flex w-full max-w-2xl flex-col px-4 py-6 md:py-8">
        <motion.section
          initial={{ opacity: 0, y: 6 }}
          animate={{ opacity: 1, y: 0 }}
          transition={{ duration: 0.4 }}
          className="flex flex-col items-center rounded-2xl bg-linear-to-b from-vorn/10 via-vorn/5 to-transparent px-6 py-8 text-center dark:from-white/10 dark:via-white/5"
        >
          <span className="mb-4 flex size-14 items-center justify-center rounded-full bg-vorn/10 text-vorn dark:bg-white/10 dark:text-violet-200">
            <LifeBuoy className="size-7" aria-hidden="true" />
          </span>
          <p className="text-xs font-semibold tracking-[0.14em] text-vorn uppercase dark:text-violet-300">{t("help.eyebrow", "Suporte")}</p>
          <h1 className="mt-2 font-display text-2xl font-semibold tracking-[-0.01em] text-foreground md:text-3xl">
            {t("help.heading", "Como podemos ajudar?")}
          </h1>
          <p className="mt-2 text-sm text-muted-foreground">{t("help.subheading", "Escolha um canal de atendimento abaixo")}</p>
        </motion.section>
        <p className="mt-8 mb-3 text-xs font-semibold tracking-wide text-muted-foreground uppercase">{t("help.channels", "Canais de atendimento")}</p>
        <div className="flex flex-col gap-2">
          <HelpChannelRow icon={<Mail />} tone="blue" title={t("help.email.title", "E-mail")} subtitle={email} href={`mailto:${email}`} />
          <HelpChannelRow
            icon={<MessageCircle />}
            tone="green"
            title={t("help.chat.title", "Chat ao vivo")}
            subtitle={t("help.chat.hours", "Seg–Sex, 9h às 18h")}
            action={
              <span data-slot="help-chat-hint" className="flex max-w-[46%] items-center justify-end gap-1.5 text-right text-xs text-muted-foreground">
                <MessageCircle className="size-3.5 shrink-0 text-vorn dark:text-violet-300" aria-hidden="true" />
                <span>{t("help.chat.hint", "Clique no balão de chat no canto inferior direito da tela")}</span>
              </span>
            }
          />
          <HelpChannelRow
            icon={<BookOpen />}
            tone="violet"
            title={t("help.kb.title", "Base de conhecimento")}
            subtitle={t("help.kb.subtitle", "Artigos e tutoriais")}
            href={settings.helpCenterUrl}
          />
        </div>
      </div>
    </div>
  );
}
