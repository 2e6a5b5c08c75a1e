import { motion } from "motion/react";
import { Logo } from "../../core/ui";
import tick from "./tick.svg";

/** /form/success: where a visitor lands after submitting a form; public and always light. */
export default function FormSuccessPage() {
  return (
    <div data-slot="form-success" className="flex min-h-dvh flex-col bg-background text-foreground">
      <header className="flex h-16 items-center justify-center bg-secondary">
        <Logo className="size-10" />
      </header>
      <main className="flex flex-1 flex-col items-center justify-center gap-4 p-6 text-center">
        <motion.img
          src={tick}
          alt="Formulário enviado com sucesso"
          width={200}
          height={200}
          initial={{ opacity: 0, scale: 0.5 }}
          animate={{ opacity: 1, scale: [1, 1.05, 1] }}
          whileHover={{ scale: 1.1 }}
          transition={{ opacity: { duration: 0.5 }, scale: { duration: 1, repeat: Infinity, ease: "easeInOut", delay: 0.5 } }}
        />
        <h1 className="text-3xl font-bold">Formulário enviado com sucesso!</h1>
        <p className="text-muted-foreground">Em breve entraremos em contato.</p>
      </main>
    </div>
  );
}
